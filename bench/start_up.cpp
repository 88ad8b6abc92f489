#include "corvessa.h"
#include "measures.h"
#include "window_shown.h"

#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTextStream>
#include <memory>

namespace {

constexpr int Rounds = 15;
constexpr int ChildRounds = 7;

template <typename Window> double TimeToFirstPaint() {
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<Window>();
    if (!ShowAndPaint(*window))
        qFatal("the window was never painted");
    const double elapsed = double(timer.nsecsElapsed());
    window.reset();
    QCoreApplication::processEvents();
    return elapsed;
}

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

// What the child of FirstWindow measured: its first window's start-up and resident memory.
struct ChildFigures {
    double StartUpNs = 0;
    double ResidentMiB = 0;
};

ChildFigures RunChild(const QString& program, const QString& which) {
    QProcess child;
    child.start(program, {QStringLiteral("--first-window"), which});
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        qFatal("the child showing a %s failed", qPrintable(which));
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    return {figures.value(0).toDouble(), figures.value(1).toDouble() / 1024};
}

} // namespace

Figure StartUp() {
    // The first window of a process also loads fonts and the style: that is in FirstWindow.
    TimeToFirstPaint<QMainWindow>();
    TimeToFirstPaint<TCorvessa>();
    QList<double> ours;
    QList<double> baseline;
    for (int round = 0; round < Rounds; ++round) {
        ours << TimeToFirstPaint<TCorvessa>();
        baseline << TimeToFirstPaint<QMainWindow>();
    }
    return {"window start-up, another window of the process (median of 15)",
            Median(ours) / 1e6,
            "a bare QMainWindow",
            Median(baseline) / 1e6,
            "ms",
            2.0};
}

QList<Figure> FirstWindow(const QString& program) {
    QList<double> ourTimes, bareTimes, ourMemory, bareMemory;
    for (int round = 0; round < ChildRounds; ++round) {
        const ChildFigures ours = RunChild(program, QStringLiteral("window"));
        const ChildFigures bare = RunChild(program, QStringLiteral("bare"));
        ourTimes << ours.StartUpNs;
        ourMemory << ours.ResidentMiB;
        bareTimes << bare.StartUpNs;
        bareMemory << bare.ResidentMiB;
    }
    return {{"window start-up, first window of a process (median of 7 processes)",
             Median(ourTimes) / 1e6, "a bare QMainWindow", Median(bareTimes) / 1e6, "ms", 2.0},
            {"resident memory after that first paint", Median(ourMemory), "a bare QMainWindow",
             Median(bareMemory), "MiB", std::nullopt}};
}

int ShowFirstWindow(const QString& which) {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("window"))
        window = std::make_unique<TCorvessa>();
    else
        window = std::make_unique<QMainWindow>();
    if (!ShowAndPaint(*window))
        return 1;
    const qint64 elapsed = timer.nsecsElapsed();
    QTextStream(stdout) << elapsed << ' ' << ResidentKiB() << '\n';
    return 0;
}
