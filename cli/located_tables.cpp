#include "located_tables.h"

#include "command.h"
#include "rom/rom_file.h"

namespace corvessa {

QCommandLineOption SymbolOption() {
    return {"sym",
            "Find the tables with the build's symbol file <FILE> (default: the ROM's name "
            "with .sym, where there is one).",
            "FILE"};
}

QString SymbolFileOf(const Invocation& call) {
    return call.Parser.value(QStringLiteral("sym"));
}

const RomImage& WithTables(const RomFile& rom) {
    const RomImage& image = rom.Image();
    if (!image.Layout().Usable())
        throw ImageRefused(image.Layout().Refusal, rom.FileName());
    return image;
}

} // namespace corvessa
