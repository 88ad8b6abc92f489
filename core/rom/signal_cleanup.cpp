#include "rom/signal_cleanup.h"

#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <climits>
#include <pthread.h>
#include <unistd.h>
#endif

namespace corvessa {

#ifdef Q_OS_UNIX

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

// More than any command holds at once: a lock and a temporary copy for each file it writes.
constexpr int SlotCount = 16;

struct Slot {
    volatile std::sig_atomic_t Used;
    char Path[PATH_MAX];
};

// The one place a signal handler can find its paths: it must be reachable without arguments,
// and filled before the signal comes, since the handler may not allocate.
Slot Slots[SlotCount];

sigset_t TerminatingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : Signals)
        sigaddset(&set, signal);
    return set;
}

extern "C" void RemoveAndRaise(int signal) {
    // The newest first: a temporary copy before the lock that guards it.
    for (int i = SlotCount - 1; i >= 0; --i)
        if (Slots[i].Used)
            ::unlink(Slots[i].Path);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Pending until the handler returns, then it ends the program with the signal's status.
    ::raise(signal);
}

} // namespace

void RemoveFilesOnTerminatingSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveAndRaise;
    action.sa_mask = TerminatingSignals();
    for (const int signal : Signals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue; // as under nohup
        ::sigaction(signal, &action, nullptr);
    }
}

RemovedOnSignal::RemovedOnSignal(const QByteArray& path) {
    if (path.size() >= PATH_MAX)
        return;
    const SignalsHeld held;
    for (int i = 0; i < SlotCount; ++i) {
        if (Slots[i].Used)
            continue;
        std::memcpy(Slots[i].Path, path.constData(), size_t(path.size()) + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        Slots[i].Used = 1;
        Slot = i;
        return;
    }
}

RemovedOnSignal::~RemovedOnSignal() {
    if (Slot >= 0)
        Slots[Slot].Used = 0;
}

SignalsHeld::SignalsHeld() {
    static_assert(sizeof(sigset_t) <= sizeof(Previous));
    const sigset_t set = TerminatingSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, reinterpret_cast<sigset_t*>(Previous));
}

SignalsHeld::~SignalsHeld() {
    ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(Previous), nullptr);
}

#else // other systems end the program without the clean-up

void RemoveFilesOnTerminatingSignals() {}
RemovedOnSignal::RemovedOnSignal(const QByteArray&) {}
RemovedOnSignal::~RemovedOnSignal() = default;
SignalsHeld::SignalsHeld() {}
SignalsHeld::~SignalsHeld() = default;

#endif

} // namespace corvessa
