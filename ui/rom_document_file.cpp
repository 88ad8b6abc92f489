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

// A write that failed says why, as the command line does: "(Read-only file system)".
[[noreturn]] void ThrowWithReason(const corvessa::CoreError& error) {
    throw corvessa::CoreError(QStringLiteral("%1 (%2)").arg(error.message(), error.Reason()),
                              error.FileName());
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
    } catch (const corvessa::CoreError& error) {
        if (error.Reason().isEmpty())
            throw;
        ThrowWithReason(error);
    }
}

void RomDocument::WriteRomFileAs(const QString& fileName) {
    if (!File)
        throw corvessa::CoreError(QStringLiteral("Unable to create file \"%1\"").arg(fileName));
    try {
        File->SaveAs(fileName, Image);
    } catch (const corvessa::FileLockedError& error) {
        ThrowWritingMeanwhile(error);
    } catch (const corvessa::CoreError& error) {
        if (error.Reason().isEmpty())
            throw;
        ThrowWithReason(error);
    }
}
