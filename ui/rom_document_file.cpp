#include "rom_document.h"

#include "core_error.h"

#include <QFileInfo>

// Reading and writing the file, kept here alone.

void RomDocument::ReadRomFile(const QString& fileName, const QString& symbolFile) {
    // The window opens files only: a file named "-" is that file, never standard input.
    const QString name = corvessa::RomFile::IsStandardInput(fileName)
                             ? QFileInfo(fileName).absoluteFilePath()
                             : fileName;
    auto file =
        std::make_unique<corvessa::RomFile>(name, corvessa::RomFile::Lock::None, symbolFile);
    Image = file->Image();
    File = std::move(file);
}

namespace {

// A command holds the lock only for its run, so the user need only wait and save again.
[[noreturn]] void ThrowWritingMeanwhile(const corvessa::FileLockedError& error) {
    throw corvessa::CoreError(
        QStringLiteral("Another program is writing \"%1\". Save again when it has finished.")
            .arg(error.FileName()),
        error.FileName(), error.message());
}

} // namespace

bool RomDocument::WriteRomFile(const std::function<bool()>& mayOverwrite) {
    if (!File) // nothing was opened, so there is no file to write
        throw corvessa::CoreError(QStringLiteral("Unable to create file \"\""));
    // Another program's change is thrown away only when the user says so.
    try {
        return File->Save(Image, mayOverwrite);
    } catch (const corvessa::FileLockedError& error) {
        ThrowWritingMeanwhile(error);
    }
}

void RomDocument::WriteRomFileAs(const QString& fileName) {
    if (!File)
        throw corvessa::CoreError(QStringLiteral("Unable to create file \"%1\"").arg(fileName));
    try {
        File->SaveAs(fileName, Image);
    } catch (const corvessa::FileLockedError& error) {
        ThrowWritingMeanwhile(error);
    }
}
