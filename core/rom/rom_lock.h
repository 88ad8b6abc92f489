#pragma once

#include "rom/signal_cleanup.h"

#include <QByteArray>
#include <QString>
#include <memory>

#ifndef Q_OS_UNIX
#include <QLockFile>
#endif

namespace corvessa {

// An exclusive lock on a ROM file while it is written, so that two writers at once take turns:
// a command holds it from before its read to the end of its write, the window's save from its
// check of the file to the rename. It is a lock file beside the file ("red.gb.lock"), since a lock
// on the file itself would not survive the rename that replaces it; it is removed at the end.
// On Unix the lock is a record lock on that file, which the system drops when its holder dies:
// a lock file that no process holds is taken over at once, whatever it contains.
class RomLock {
  public:
    // A command waits for the lock; the window does not, since its user can save again.
    enum class Waiting { UpToAMinute, None };

    // Takes the lock, waiting as told: past that, throws FileLockedError without waiting, or
    // CoreError after a minute. A file that is not there takes none: its load fails anyway.
    // Where no lock file can be created, no copy for the save can be either: the save then
    // says why. A lock file that is not a regular file is refused.
    explicit RomLock(const QString& romFile, Waiting waiting = Waiting::UpToAMinute);
    ~RomLock();
    RomLock(const RomLock&) = delete;
    RomLock& operator=(const RomLock&) = delete;

  private:
#ifdef Q_OS_UNIX
    int Handle = -1;
    QByteArray LockName;
    std::unique_ptr<RemovedOnSignal> Removal;
#else
    std::unique_ptr<QLockFile> Lock;
#endif
};

} // namespace corvessa
