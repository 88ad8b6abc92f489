#include "rom/rom_lock.h"

#include "core_error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvessa {

namespace {

constexpr int WaitMilliseconds = 60000;

// Beside the file the save replaces, which for a symbolic link is what it names.
QString LockNameOf(const QFileInfo& rom) {
    return rom.canonicalFilePath() + QStringLiteral(".lock");
}

[[noreturn]] void ThrowStillLocked(const QString& romFile, const QString& lockName, qint64 pid) {
    throw CoreError(QStringLiteral("Still locked after %1 seconds by process %2 (lock "
                                   "file \"%3\")")
                        .arg(WaitMilliseconds / 1000)
                        .arg(pid)
                        .arg(lockName),
                    romFile);
}

#ifdef Q_OS_UNIX

QString KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a directory");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

[[noreturn]] void ThrowNotRegular(const QString& romFile, const QString& lockName, mode_t mode) {
    throw CoreError(QStringLiteral("Unable to lock the file"), romFile,
                    QStringLiteral("the lock file \"%1\" is %2, not a regular file; remove it "
                                   "to go on")
                        .arg(lockName, KindOf(mode)));
}

// Only a regular file is a lock file: anything else in its place is someone else's.
void CheckRegular(const QString& romFile, const QString& lockName, const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        ThrowNotRegular(romFile, lockName, info.st_mode);
}

// A record lock, which the system drops with its holder, and flock, which QLockFile takes: a
// lock held by either kind of program keeps this one waiting. Both are owned by this open file,
// so that no other lock of this process on the same file can drop them.
bool TryLock(int handle) {
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    if (::fcntl(handle, F_OFD_SETLK, &record) != 0)
        return false;
#else
    if (::fcntl(handle, F_SETLK, &record) != 0)
        return false;
#endif
#ifdef LOCK_NB
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EAGAIN : errno;
        record.l_type = F_UNLCK;
#ifdef F_OFD_SETLK
        ::fcntl(handle, F_OFD_SETLK, &record);
#else
        ::fcntl(handle, F_SETLK, &record);
#endif
        errno = error;
        return false;
    }
#endif
    return true;
}

// The file locked is still the one the name leads to, not one its last holder removed.
bool StillNamed(int handle, const QByteArray& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(handle, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The holder's process as QLockFile writes it, so that either kind of lock names the other.
QByteArray HolderText() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

qint64 HolderOf(const QString& lockName) {
    QFile file(lockName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine(32).trimmed().toLongLong();
}

#endif

} // namespace

#ifdef Q_OS_UNIX

RomLock::RomLock(const QString& romFile, Waiting waiting) {
    const QFileInfo info(romFile);
    if (!info.isFile())
        return;
    const QString lockName = LockNameOf(info);
    LockName = QFile::encodeName(lockName);
    const QDeadlineTimer deadline(WaitMilliseconds);
    for (;;) {
        CheckRegular(romFile, lockName, LockName);
        {
            // The lock file is made, locked and noted for removal with no signal between.
            const SignalsHeld held;
            const int handle = ::open(LockName.constData(),
                                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
            if (handle < 0) {
                if (errno == ELOOP || errno == EISDIR || errno == ENXIO)
                    CheckRegular(romFile, lockName, LockName);
                return;
            }
            struct stat opened {};
            if (::fstat(handle, &opened) != 0 || !S_ISREG(opened.st_mode)) {
                ::close(handle);
                ThrowNotRegular(romFile, lockName, opened.st_mode);
            }
            if (TryLock(handle)) {
                if (StillNamed(handle, LockName)) {
                    Handle = handle;
                    Removal = std::make_unique<RemovedOnSignal>(LockName);
                    const QByteArray text = HolderText();
                    if (::ftruncate(handle, 0) == 0 &&
                        ::pwrite(handle, text.constData(), size_t(text.size()), 0) < 0) {
                        // The text is only for people: the lock holds without it.
                    }
                    return;
                }
                ::close(handle);
                continue; // its holder removed it as we took it: take the new one
            }
            const int error = errno;
            ::close(handle);
            if (error != EAGAIN && error != EACCES)
                return; // no record locks here: go on as where none can be made
        }
        if (waiting == Waiting::None)
            throw FileLockedError(romFile, lockName, HolderOf(lockName));
        if (deadline.hasExpired())
            ThrowStillLocked(romFile, lockName, HolderOf(lockName));
        QThread::msleep(50);
    }
}

RomLock::~RomLock() {
    if (Handle < 0)
        return;
    // Removed while still held: whoever opened it meanwhile sees it gone and makes a new one.
    const SignalsHeld held;
    ::unlink(LockName.constData());
    Removal.reset();
    ::close(Handle);
}

#else

RomLock::RomLock(const QString& romFile, Waiting waiting) {
    const QFileInfo info(romFile);
    if (!info.isFile())
        return;
    const QString lockName = LockNameOf(info);
    Lock = std::make_unique<QLockFile>(lockName);
    Lock->setStaleLockTime(0); // never taken from a live holder, however long it takes
    if (Lock->tryLock(waiting == Waiting::None ? 0 : WaitMilliseconds))
        return;
    if (Lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        Lock->getLockInfo(&pid, &host, &application);
        if (waiting == Waiting::None)
            throw FileLockedError(romFile, lockName, pid);
        ThrowStillLocked(romFile, lockName, pid);
    }
    Lock.reset();
}

RomLock::~RomLock() = default;

#endif

} // namespace corvessa
