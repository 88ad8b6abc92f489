#pragma once

#include <QByteArray>

namespace corvessa {

// Files a program leaves behind when a signal ends it midway (the lock, the temporary copy of a
// save) are removed on SIGINT, SIGTERM and SIGHUP, and the program then ends by the same signal.
// The handler only unlinks paths stored beforehand and raises the signal again.

// Installs the handlers, once, at the start of a program; a signal that was ignored stays so.
void RemoveFilesOnTerminatingSignals();

// While alive, path is removed if a terminating signal ends the program. Create it and the file
// under one SignalsHeld, so that no signal falls between the two.
class RemovedOnSignal {
  public:
    explicit RemovedOnSignal(const QByteArray& path);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  private:
    int Slot = -1; // none when every slot is taken
};

// While alive, the terminating signals wait, to be delivered at its end.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    alignas(8) unsigned char Previous[128]; // the sigset_t in force before
};

} // namespace corvessa
