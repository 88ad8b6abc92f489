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

bool RomDocument::WriteRomFile(const std::function<bool()>& mayOverwrite) {
    if (!File) // nothing was opened, so there is no file to write
        throw corvessa::CoreError(QStringLiteral("Unable to create file \"\""));
    bool changedOnDisk = false;
    try {
        File->Save(Image);
    } catch (const corvessa::FileChangedError&) {
        changedOnDisk = true; // nothing was written
    }
    // Another program's change is thrown away only when the user says so.
    if (changedOnDisk) {
        if (!mayOverwrite())
            return false;
        File->Overwrite(Image);
    }
    return true;
}

void RomDocument::WriteRomFileAs(const QString& fileName) {
    if (!File)
        throw corvessa::CoreError(QStringLiteral("Unable to create file \"%1\"").arg(fileName));
    File->SaveAs(fileName, Image);
}
