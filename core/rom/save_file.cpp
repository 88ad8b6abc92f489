#include "rom/save_file.h"

#include "core_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include "rom/signal_cleanup.h"

#include <QRandomGenerator>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace corvessa {

namespace {

QString UnableToCreate(const QString& fileName) {
    return QStringLiteral("Unable to create file \"%1\"").arg(fileName);
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the bytes really go: QSaveFile writes through a symbolic link to what it names.
QString TargetOf(const QString& fileName) {
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// QSaveFile would happily open these and then fail late, or replace a file we may not write.
void CheckCanCreate(const QString& fileName) {
    if (fileName.isEmpty())
        throw CoreError(UnableToCreate(fileName), fileName, QStringLiteral("empty file name"));
    const QFileInfo target(fileName); // follows a symbolic link to what it names
    if (target.isDir())
        throw CoreError(UnableToCreate(fileName), fileName, SystemReason(EISDIR));
#ifdef Q_OS_UNIX
    // The reason the system gives: a read-only file system is not a matter of permission.
    if (target.exists() && ::access(QFile::encodeName(fileName).constData(), W_OK) != 0)
        throw CoreError(UnableToCreate(fileName), fileName, SystemReason(errno));
#else
    if (target.exists() && !target.isWritable())
        throw CoreError(UnableToCreate(fileName), fileName, SystemReason(EACCES));
#endif
}

// The temporary copy goes beside the file, so a folder we may not write is the reason, even
// when the file itself could be written.
[[noreturn]] void ThrowCannotCreate(const QString& fileName, const QString& reason) {
    const QString folder = QFileInfo(TargetOf(fileName)).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        throw CoreError(UnableToCreate(fileName), fileName,
                        QStringLiteral("the folder \"%1\" does not exist").arg(folder));
    throw CoreError(
        UnableToCreate(fileName), fileName,
        QStringLiteral("cannot create a file in the folder \"%1\": %2").arg(folder, reason));
}

// True when fileName holds exactly expected, or no longer exists.
bool StillHolds(const QString& fileName, const QByteArray& expected) {
    QFile file(fileName);
    if (!QFileInfo::exists(fileName))
        return true;
    if (!file.open(QIODevice::ReadOnly))
        throw CoreError(QStringLiteral("Stream read error"), fileName, file.errorString());
    constexpr qint64 Chunk = 1 << 16;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), Chunk);
        if (got < 0)
            throw CoreError(QStringLiteral("Stream read error"), fileName, file.errorString());
        if (got == 0)
            return done == expected.size();
        if (done + got > expected.size() ||
            std::memcmp(buffer.constData(), expected.constData() + done, size_t(got)) != 0)
            return false;
        done += got;
    }
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

// The copy beside the target, removed unless it was renamed over it, also when a signal ends
// the program.
class TemporaryCopy {
  public:
    TemporaryCopy(const QString& fileName, const QByteArray& target) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name =
                target + '.' +
                QByteArray::number(QRandomGenerator::global()->generate(), 36).right(6);
            const SignalsHeld held;
            // Mode 0666 less the umask, as a new file gets.
            Handle = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Handle >= 0) {
                Name = name;
                Removal = std::make_unique<RemovedOnSignal>(Name);
                return;
            }
            if (errno != EEXIST)
                break;
        }
        ThrowCannotCreate(fileName, SystemReason(errno));
    }
    ~TemporaryCopy() {
        const SignalsHeld held;
        if (!Renamed)
            ::unlink(Name.constData());
        Removal.reset();
        ::close(Handle);
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    int Handle = -1;
    QByteArray Name;
    bool Renamed = false;

  private:
    std::unique_ptr<RemovedOnSignal> Removal;
};

// What the replaced file had besides its bytes: its owner and group where this process may
// set them (root may; anyone may keep a group of theirs), its mode bits (after the owner, which
// clears the set-user-ID bit), and its extended attributes where the copy can take them.
void CopyMetadata(const QString& fileName, const QByteArray& target, int copy) {
    struct stat original {};
    if (::stat(target.constData(), &original) != 0)
        return; // a new file
    if (::fchown(copy, original.st_uid, original.st_gid) != 0 &&
        ::fchown(copy, uid_t(-1), original.st_gid) != 0) {
        // Not allowed: the copy keeps this process's owner, as any new file would.
    }
    if (::fchmod(copy, original.st_mode & 07777) != 0)
        throw CoreError(QStringLiteral("Stream write error"), fileName, SystemReason(errno));
#ifdef Q_OS_LINUX
    const ssize_t listSize = ::listxattr(target.constData(), nullptr, 0);
    if (listSize <= 0)
        return;
    QByteArray names(listSize, Qt::Uninitialized);
    const ssize_t got = ::listxattr(target.constData(), names.data(), size_t(names.size()));
    if (got <= 0)
        return;
    names.truncate(got);
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::getxattr(target.constData(), name.constData(), nullptr, 0);
        if (valueSize < 0)
            continue;
        QByteArray value(valueSize, Qt::Uninitialized);
        const ssize_t read =
            ::getxattr(target.constData(), name.constData(), value.data(), size_t(value.size()));
        if (read < 0)
            continue;
        // One the system keeps to itself, or this file system cannot hold, stays behind.
        ::fsetxattr(copy, name.constData(), value.constData(), size_t(read), 0);
    }
#endif
}

// Writes every byte to handle, or throws the system's reason.
void WriteAll(const QString& fileName, int handle, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote =
            ::write(handle, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        const int error = wrote < 0 ? errno : ENOSPC;
        if (wrote <= 0)
            throw CoreError(QStringLiteral("Stream write error"), fileName, SystemReason(error));
        done += wrote;
    }
}

// A device or a FIFO cannot be replaced by a copy, and must not be: the bytes go through it.
void WriteThrough(const QString& fileName, const QByteArray& target, const QByteArray& bytes) {
    const int handle = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (handle < 0)
        throw CoreError(UnableToCreate(fileName), fileName, SystemReason(errno));
    try {
        WriteAll(fileName, handle, bytes);
    } catch (...) {
        ::close(handle);
        throw;
    }
    if (::close(handle) != 0)
        throw CoreError(QStringLiteral("Stream write error"), fileName, SystemReason(errno));
}

} // namespace

void SaveFileAtomically(const QString& fileName, const QByteArray& bytes,
                        const std::optional<QByteArray>& expectedOnDisk) {
    CheckCanCreate(fileName);
    // QSaveFile's way: a symbolic link stays, and what it names is replaced.
    const QByteArray target = QFile::encodeName(TargetOf(fileName));
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode))
            return WriteThrough(fileName, target, bytes);
        const QString kind = S_ISBLK(existing.st_mode)    ? QStringLiteral("a block device")
                             : S_ISSOCK(existing.st_mode) ? QStringLiteral("a socket")
                                                          : QStringLiteral("not a regular file");
        throw CoreError(UnableToCreate(fileName), fileName,
                        QStringLiteral("it is %1, which is never replaced").arg(kind));
    }
    TemporaryCopy copy(fileName, target);
    const auto fail = [&fileName](int error) {
        throw CoreError(QStringLiteral("Stream write error"), fileName, SystemReason(error));
    };
    CopyMetadata(fileName, target, copy.Handle);
    WriteAll(fileName, copy.Handle, bytes);
    if (::fsync(copy.Handle) != 0)
        fail(errno);
    if (expectedOnDisk && !StillHolds(fileName, *expectedOnDisk))
        throw FileChangedError(fileName);
    const SignalsHeld held; // renamed and no longer noted for removal, with no signal between
    if (::rename(copy.Name.constData(), target.constData()) != 0)
        fail(errno);
    copy.Renamed = true;
}

#else

void SaveFileAtomically(const QString& fileName, const QByteArray& bytes,
                        const std::optional<QByteArray>& expectedOnDisk) {
    CheckCanCreate(fileName);
    QSaveFile file(fileName);
    // Unbuffered, so that every count we check is what reached the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ThrowCannotCreate(fileName, file.errorString());

    const auto fail = [&file, &fileName](const QString& reason) {
        file.cancelWriting();
        throw CoreError(QStringLiteral("Stream write error"), fileName, reason);
    };
    // A full disk shows up as a short count with no error, so check each one.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote < 0)
            fail(file.errorString());
        if (wrote == 0)
            fail(SystemReason(ENOSPC));
        done += wrote;
    }
    if (!file.flush())
        fail(file.errorString());
    if (expectedOnDisk && !StillHolds(fileName, *expectedOnDisk)) {
        file.cancelWriting();
        throw FileChangedError(fileName);
    }
    if (!file.commit())
        throw CoreError(QStringLiteral("Stream write error"), fileName, file.errorString());
}

#endif

} // namespace corvessa
