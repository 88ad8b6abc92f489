#pragma once

#include "rom/rom_image.h"
#include "rom/rom_lock.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace corvessa {

// A ROM image and the file it came from: the name, the bytes on disk, and, for a program that
// writes the file back, its lock. Every failure is a CoreError naming the file and the reason.
class RomFile {
  public:
    // Lock::Held is for a command that reads the file to write it back: the lock is waited for
    // before the read and held until this is destroyed (see RomLock), and standard input is
    // refused before anything is read. With Lock::None, as the window reads, each write takes
    // the lock for itself alone, without waiting: while another program holds it, the write
    // throws FileLockedError and writes nothing.
    enum class Lock { None, Held };

    // "-": standard input, which can be read but not written back.
    static bool IsStandardInput(const QString& fileName);
    // Both names lead to one file: the same path, or the same file behind links.
    static bool IsSameFile(const QString& fileName, const QString& other);

    // Reads the whole image from fileName, or from standard input for "-", and finds its tables
    // with the build's symbol file: symbolFile where one is named, else the one beside the file
    // (SymbolFileBeside) where there is one.
    explicit RomFile(const QString& fileName, Lock lock = Lock::None,
                     const QString& symbolFile = QString());

    // The name as given ("-" for standard input).
    const QString& FileName() const { return Name; }
    bool FromStandardInput() const { return IsStandardInput(Name); }
    // The symbol file the tables were found with; empty for none.
    const QString& SymbolFileName() const { return SymbolsName; }
    // The image as it is on disk: as read, or as last saved.
    const RomImage& Image() const { return OnDisk; }
    const QByteArray& BytesOnDisk() const { return OnDisk.Data(); }

    // Writes image over the file atomically, only while the file still holds BytesOnDisk() (or
    // is gone): else throws FileChangedError and writes nothing. Refused for standard input.
    void Save(const RomImage& image);
    // The same without the check, once the user has chosen to overwrite a change made meanwhile.
    void Overwrite(const RomImage& image);
    // Save, or when the file changed meanwhile, Overwrite if mayOverwrite() says so; returns
    // whether it wrote. The lock is held from the check to the rename, the question included,
    // so that no other writer's change comes between the answer and the write.
    bool Save(const RomImage& image, const std::function<bool()>& mayOverwrite);
    // Writes image atomically to fileName, replacing whatever is there, and from then on is
    // that file, its lock included when one is held: the new file's is taken (before the write
    // when the file is there, else once it is written), and the old one's then let go. A
    // failure leaves this the file it was.
    void SaveAs(const QString& fileName, const RomImage& image);

  private:
    void CheckCanWriteBack() const;
    // The lock for one write of fileName, unless one is held from the read.
    std::unique_ptr<RomLock> LockForWrite(const QString& fileName) const;

    QString Name;
    QString SymbolsName;
    std::unique_ptr<RomLock> Locked; // none unless Lock::Held
    RomImage OnDisk;
};

} // namespace corvessa
