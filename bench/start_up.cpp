/*
 * Measures how long a window takes to be shown and painted, in two ways. StartUp times it inside
 * this process, after each kind has been shown once. FirstWindow times it in fresh child processes
 * that run this same program with --first-window, whose child side is ShowFirstWindow. The child
 * prints its window time, the monotonic clock at the paint and its resident KiB on one line, and
 * the parent subtracts its own clock reading, taken before the start, to get the whole process
 * time. Each round runs the program's window and then the baseline, so drift in the machine weighs
 * on both.
 */
#include "app_start.h"
#include "baseline_window.h"
#include "corvessa.h"
#include "dialog_guard.h"
#include "measures.h"
#include "window_shown.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <chrono>
#include <memory>

namespace {

constexpr int Rounds = 15;
constexpr int ChildRounds = 15;
const QString Baseline = QStringLiteral("a window with one control of each text-bearing kind");

// The machine's monotonic clock, which a parent and its child read alike.
qint64 MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Times one Window from construction to its first paint. The clock is read before the guard is
// checked and the window destroyed, so neither counts. Events posted by the teardown are handled
// here, before the next round's timer starts, not inside it.
template <typename Window> double TimeToFirstPaint() {
    const DialogGuard guard;
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<Window>();
    if (!ShowAndPaint(*window))
        throw BenchFailure(QStringLiteral("the window was never painted"));
    const double elapsed = double(timer.nsecsElapsed());
    guard.Check();
    window.reset();
    QCoreApplication::processEvents();
    return elapsed;
}

// Reads the VmRSS line of /proc/self/status. For example, "VmRSS:    51200 kB" gives 51200: the
// text after the six-character label is trimmed and its first space-separated word parsed. Returns
// 0 where the file cannot be opened or has no such line.
qint64 ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// What one child process of FirstWindow took: its first window, from QApplication to the
// first paint; the whole process, from its start to that paint; and its resident memory.
struct ChildFigures {
    double WindowNs = 0;
    double ProcessNs = 0;
    double ResidentMiB = 0;
};

ChildFigures RunChild(const QString& program, const QString& which) {
    QProcess child;
    // Read before the start, so ProcessNs covers the exec, the child's whole start-up and its
    // first paint.
    const qint64 started = MonotonicNs();
    child.start(program, {QStringLiteral("--first-window"), which});
    // The limit is 30000 ms. A child that hangs is killed and waited for before the failure is
    // thrown.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        throw BenchFailure(
            QStringLiteral("the child showing a %1 did not finish in 30 s").arg(which));
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw BenchFailure(
            QStringLiteral("the child showing a %1 failed: %2")
                .arg(which, QString::fromLocal8Bit(child.readAllStandardError()).trimmed()));
    // The child's line is "elapsed paintedAt residentKiB". For example, "41000000 T 51200" yields
    // WindowNs 41e6, ProcessNs T minus started, and 51200 / 1024 = 50 MiB. A missing field reads
    // as 0.
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    return {figures.value(0).toDouble(), double(figures.value(1).toLongLong() - started),
            figures.value(2).toDouble() / 1024};
}

} // namespace

Figure StartUp(const Plan& plan) {
    const int rounds = plan.Rounds(Rounds);
    // The first window of a process also loads fonts and the style: that is in FirstWindow.
    TimeToFirstPaint<BaselineWindow>();
    TimeToFirstPaint<TCorvessa>();
    QList<double> ours;
    QList<double> baseline;
    for (int round = 0; round < rounds; ++round) {
        ours << TimeToFirstPaint<TCorvessa>();
        baseline << TimeToFirstPaint<BaselineWindow>();
    }
    return {
        QStringLiteral("window start-up, another window of the process (median of %1)").arg(rounds),
        Median(ours) / 1e6,
        Baseline,
        Median(baseline) / 1e6,
        "ms",
        2.0};
}

// Each round starts two children in turn, one showing the program's window and one the baseline.
// The medians of their three figures become the window, process and memory figures.
QList<Figure> FirstWindow(const Plan& plan, const QString& program) {
    const int rounds = plan.Rounds(ChildRounds);
    QList<double> ourTimes, bareTimes, ourStarts, bareStarts, ourMemory, bareMemory;
    for (int round = 0; round < rounds; ++round) {
        const ChildFigures ours = RunChild(program, QStringLiteral("corvessa"));
        const ChildFigures bare = RunChild(program, QStringLiteral("baseline"));
        ourTimes << ours.WindowNs;
        ourStarts << ours.ProcessNs;
        ourMemory << ours.ResidentMiB;
        bareTimes << bare.WindowNs;
        bareStarts << bare.ProcessNs;
        bareMemory << bare.ResidentMiB;
    }
    const QString processes = QStringLiteral("(median of %1 processes)").arg(rounds);
    return {{QStringLiteral("window start-up, first window of a process ") + processes,
             Median(ourTimes) / 1e6, Baseline, Median(bareTimes) / 1e6, "ms", 1.5},
            {QStringLiteral("process start, from exec to the first paint ") + processes,
             Median(ourStarts) / 1e6, "that window, in a process of the same binary",
             Median(bareStarts) / 1e6, "ms", 1.3},
            {"resident memory after that first paint", Median(ourMemory), Baseline,
             Median(bareMemory), "MiB", std::nullopt}};
}

// Returns 0 after printing the figures, 3 where a dialog was seen, and 1 where no window painted
// within WaitForPaint's limit. The dialog check comes first, so a dialog that also kept the window
// from painting still gives 3.
int ShowFirstWindow(const QString& which) {
    const DialogGuard guard;
    QElapsedTimer timer;
    timer.start();
    // Made before either window exists, so its filter sees the very first paint of whichever
    // window is built below.
    const FirstPaint paint;
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("corvessa")) {
        // The program's own start, as main() runs it with no file named.
        PrepareApplication();
        window = ShowMainWindow({QCoreApplication::applicationFilePath()});
    } else {
        window = std::make_unique<BaselineWindow>();
        window->show();
    }
    const bool painted = WaitForPaint(paint);
    if (!guard.Seen().isEmpty()) {
        QTextStream(stderr) << "the window showed a dialog: \"" << guard.Seen() << "\"\n";
        return 3;
    }
    if (!painted) {
        QTextStream(stderr) << "the window was never painted\n";
        return 1;
    }
    // Both readings come right after the paint was seen. The parent subtracts its own pre-start
    // reading from paintedAt.
    const qint64 elapsed = timer.nsecsElapsed();
    const qint64 paintedAt = MonotonicNs();
    QTextStream(stdout) << elapsed << ' ' << paintedAt << ' ' << ResidentKiB() << '\n';
    return 0;
}
