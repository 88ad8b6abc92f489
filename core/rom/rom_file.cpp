#include "rom/rom_file.h"

#include "core_error.h"
#include "layout/symbol_file.h"
#include "rom/file_reading.h"
#include "rom/save_file.h"

#include <QFile>
#include <QFileInfo>

namespace corvessa {

namespace {

// The symbols go in first, so that the tables are found once, with them.
RomImage ReadImage(const QString& fileName, std::shared_ptr<const SymbolFile> symbols,
                   const QString& symbolName) {
    RomImage image;
    if (symbols)
        image.UseSymbols(std::move(symbols), symbolName);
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

bool RomFile::IsSameFile(const QString& fileName, const QString& other) {
    const QFileInfo one(fileName);
    const QFileInfo two(other);
    if (one.absoluteFilePath() == two.absoluteFilePath())
        return true;
    // A file that is not there has no canonical path, and is no other file.
    const QString canonical = one.canonicalFilePath();
    return !canonical.isEmpty() && canonical == two.canonicalFilePath();
}

RomFile::RomFile(const QString& fileName, Lock lock, const QString& symbolFile) : Name(fileName) {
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
    OnDisk = ReadImage(fileName, std::move(symbols), QFileInfo(SymbolsName).fileName());
}

void RomFile::Save(const RomImage& image) {
    CheckCanWriteBack();
    const std::unique_ptr<RomLock> lock = LockForWrite(Name);
    SaveFileAtomically(Name, image.Data(), OnDisk.Data());
    OnDisk = image;
}

void RomFile::Overwrite(const RomImage& image) {
    CheckCanWriteBack();
    const std::unique_ptr<RomLock> lock = LockForWrite(Name);
    SaveFileAtomically(Name, image.Data());
    OnDisk = image;
}

bool RomFile::Save(const RomImage& image, const std::function<bool()>& mayOverwrite) {
    CheckCanWriteBack();
    const std::unique_ptr<RomLock> lock = LockForWrite(Name);
    try {
        SaveFileAtomically(Name, image.Data(), OnDisk.Data());
    } catch (const FileChangedError&) {
        if (!mayOverwrite())
            return false;
        SaveFileAtomically(Name, image.Data());
    }
    OnDisk = image;
    return true;
}

void RomFile::SaveAs(const QString& fileName, const RomImage& image) {
    if (IsStandardInput(fileName))
        throw CoreError(QStringLiteral("Unable to create file \"%1\"").arg(fileName), fileName,
                        QStringLiteral("\"-\" names standard input"));
    // A lock is taken only on a file that is there: a new one's once it is written.
    const bool existed = QFileInfo::exists(fileName);
    std::unique_ptr<RomLock> locked;
    if (Locked && existed)
        locked = std::make_unique<RomLock>(fileName);
    // A file held for this write alone: none is needed for a file that is not there yet.
    const std::unique_ptr<RomLock> writing = existed ? LockForWrite(fileName) : nullptr;
    SaveFileAtomically(fileName, image.Data());
    if (Locked && !existed)
        locked = std::make_unique<RomLock>(fileName);
    Name = fileName;
    OnDisk = image;
    if (Locked)
        Locked = std::move(locked);
}

std::unique_ptr<RomLock> RomFile::LockForWrite(const QString& fileName) const {
    if (Locked)
        return nullptr;
    return std::make_unique<RomLock>(fileName, RomLock::Waiting::None);
}

void RomFile::CheckCanWriteBack() const {
    if (FromStandardInput())
        throw CoreError(QStringLiteral("Unable to write the image back"), StandardInputName,
                        QStringLiteral("it was read from standard input, which has no file to "
                                       "write to"));
}

} // namespace corvessa
