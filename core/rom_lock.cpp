#include "rom_lock.h"

#include "core_error.h"

#include <QFileInfo>

namespace corvessa {

namespace {

constexpr int WaitMilliseconds = 60000;

} // namespace

RomLock::RomLock(const QString& romFile) {
    const QFileInfo info(romFile);
    if (!info.isFile())
        return;
    // Beside the file the save replaces, which for a symbolic link is what it names.
    const QString lockName = info.canonicalFilePath() + QStringLiteral(".lock");
    Lock = std::make_unique<QLockFile>(lockName);
    Lock->setStaleLockTime(0); // never taken from a live holder, however long it takes
    if (Lock->tryLock(WaitMilliseconds))
        return;
    if (Lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        Lock->getLockInfo(&pid, &host, &application);
        throw CoreError(QStringLiteral("Still locked after %1 seconds by process %2 (lock "
                                       "file \"%3\")")
                            .arg(WaitMilliseconds / 1000)
                            .arg(pid)
                            .arg(lockName),
                        romFile);
    }
    Lock.reset();
}

} // namespace corvessa
