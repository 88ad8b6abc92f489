/*
 * Binds a ROM image to the file it came from. The constructor checks write-back, takes the lock,
 * picks a symbol file, reads the image from a file or from standard input for "-", and attaches
 * the symbols. Save and Overwrite replace the file atomically, then make the written image the new
 * OnDisk. OnDisk is the image as last read or written.
 */
#include "rom_file.h"

#include "core_error.h"
#include "file_reading.h"
#include "save_file.h"
#include "symbol_file.h"

#include <QFile>
#include <QFileInfo>

namespace corvessa {

namespace {

// A name of "-" reads from standard input and uses StandardInputName in errors; any other name is
// loaded as a file.
RomImage ReadImage(const QString& fileName) {
    RomImage image;
    if (!RomFile::IsStandardInput(fileName)) {
        image.LoadRomFile(fileName);
        return image;
    }
    QFile input;
    OpenStandardInput(input);
    image.LoadRomDevice(input, StandardInputName);
    return image;
}

} // namespace

bool RomFile::IsStandardInput(const QString& fileName) {
    return fileName == QLatin1String("-");
}

RomFile::RomFile(const QString& fileName, Lock lock, const QString& symbolFile)
    : Name(fileName) {
    // The write-back check comes first, so standard input fails before any lock is made. The lock
    // is held from before the read until the object ends, so the read and any later save both fall
    // inside it.
    if (lock == Lock::Held) {
        CheckCanWriteBack();
        Locked = std::make_unique<RomLock>(fileName);
    }
    // A symbol file named by the user must be read; the one beside the image is looked for.
    std::shared_ptr<const SymbolFile> symbols;
    SymbolsName = symbolFile;
    if (SymbolsName.isEmpty() && !FromStandardInput() &&
        QFileInfo(SymbolFileBeside(fileName)).isFile())
        SymbolsName = SymbolFileBeside(fileName);
    if (!SymbolsName.isEmpty())
        symbols = std::make_shared<const SymbolFile>(SymbolFile::Read(SymbolsName));
    // Symbols are read before the image, so a bad symbol file fails first. They are attached after
    // the read because ReadImage returns a fresh image.
    OnDisk = ReadImage(fileName);
    if (symbols)
        OnDisk.UseSymbols(std::move(symbols), QFileInfo(SymbolsName).fileName());
}

void RomFile::Save(const RomImage& image) {
    CheckCanWriteBack();
    // Passing OnDisk's bytes makes the save throw FileChangedError when the file no longer holds
    // what was read or last saved; Overwrite skips that check.
    SaveFileAtomically(Name, image.Data(), OnDisk.Data());
    OnDisk = image;
}

void RomFile::Overwrite(const RomImage& image) {
    CheckCanWriteBack();
    SaveFileAtomically(Name, image.Data());
    OnDisk = image;
}

void RomFile::CheckCanWriteBack() const {
    if (FromStandardInput())
        throw CoreError(QStringLiteral("Unable to write the image back"), StandardInputName,
                        QStringLiteral("it was read from standard input, which has no file to "
                                       "write to"));
}

} // namespace corvessa
