#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace corvessa {

// An exclusive lock on a ROM file from before its read to the end of its write, so that two
// applies at once take turns. It is a lock file beside the file ("red.gb.lock"), since a lock
// on the file itself would not survive the rename that replaces it; it is removed at the end.
class RomLock {
  public:
    // Waits for the lock. A file that is not there takes none: its load fails anyway. Where no
    // lock file can be created, no copy for the save can be either: the save then says why.
    explicit RomLock(const QString& romFile);

  private:
    std::unique_ptr<QLockFile> Lock;
};

} // namespace corvessa
