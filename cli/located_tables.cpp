/*
 * Builds the command-line options that name a symbol file and reads them back. It also turns an
 * image whose tables were not found into an ImageRefused error.
 */
#include "located_tables.h"

#include "command.h"
#include "rom/rom_file.h"
#include "rom/rom_image.h"

namespace corvessa {

QCommandLineOption SymbolOption() {
    return {"sym",
            "Find the tables with the build's symbol file <FILE> (default: the ROM's name "
            "with .sym, where there is one).",
            "FILE"};
}

QCommandLineOption SymbolOptionOf(const QString& image) {
    const QString name = image.toUpper();
    return {QStringLiteral("sym-") + image,
            QStringLiteral("Find the tables of %1 with the build's symbol file <FILE> (default: "
                           "%1's name with .sym, where there is one).")
                .arg(name),
            QStringLiteral("FILE")};
}

QString SymbolFileOf(const Invocation& call, const QString& image) {
    // The option must have been added to the parser; with image "a" this reads --sym-a.
    return call.Parser.value(image.isEmpty() ? QStringLiteral("sym")
                                             : QStringLiteral("sym-") + image);
}

QString SetAsideLine(const RomImage& image) {
    const QString& note = image.Layout().SetAside;
    return note.isEmpty() ? QString() : QStringLiteral("Note: %1\n").arg(note);
}

const RomImage& WithTables(const RomFile& rom) {
    const RomImage& image = rom.Image();
    // The refusal carries the layout's own reason and the ROM's file name.
    if (!image.Layout().Usable())
        throw ImageRefused(image.Layout().Refusal, rom.FileName());
    return image;
}

} // namespace corvessa
