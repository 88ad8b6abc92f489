/*
 * Times corvessa-cli as a child process in three kinds of run. One is a plain dump of the image,
 * one dumps a copy with a generated symbol file beside it, and --version serves as the cost of
 * starting the process at all. Setup writes the copy and the symbol file into the given folder.
 * The rounds then interleave the three runs. A check on the symbol dump's JSON confirms the symbol
 * file was read. The medians then become two figures in milliseconds against the --version
 * baseline, each with a 2× goal.
 */
#include "dialog_guard.h"
#include "measures.h"
#include "symbol_listing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

constexpr int Rounds = 21;
constexpr int SymbolLines = 20000;
const QString Baseline = QStringLiteral("corvessa-cli --version, the process start");

// The wall time of one run of corvessa-cli with arguments, its output written to outFile.
double RunCli(const QStringList& arguments, const QString& outFile) {
    QProcess process;
    process.setStandardOutputFile(outFile);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(CORVESSA_CLI), arguments);
    // Runs get a 30-second cap. A run that overruns is killed and waited for before the throw, so
    // the child does not outlive the measure.
    const bool finished = process.waitForFinished(30000);
    const double elapsed = double(timer.nsecsElapsed());
    if (!finished) {
        process.kill();
        process.waitForFinished();
        throw BenchFailure(QStringLiteral("corvessa-cli %1 did not finish in 30 s")
                               .arg(arguments.join(QLatin1Char(' '))));
    }
    // A crash or a non-zero exit fails the measure, with the child's trimmed stderr as the reason.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw BenchFailure(
            QStringLiteral("corvessa-cli %1 failed: %2")
                .arg(arguments.join(QLatin1Char(' ')),
                     QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return elapsed;
}

void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    // A short write fails just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw BenchFailure(QStringLiteral("cannot write %1").arg(fileName));
}

QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    // An unreadable file yields empty bytes rather than an exception.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QList<Figure> CommandLine(const Plan& plan, const QString& romFile, const QString& folder) {
    const QDir dir(folder);
    // A copy of the image with a build's symbol file beside it, which dump reads by itself.
    const QString withSymbols = dir.filePath(QStringLiteral("built.gb"));
    const QByteArray image = ReadFile(romFile);
    WriteFile(withSymbols, image);
    // built.sym shares built.gb's base name and holds SymbolLines generated lines for the 'R'
    // game.
    WriteFile(dir.filePath(QStringLiteral("built.sym")), BenchSymbolFile('R', SymbolLines));
    const QString version = dir.filePath(QStringLiteral("version.txt"));
    const QString plain = dir.filePath(QStringLiteral("dump.json"));
    const QString symbols = dir.filePath(QStringLiteral("dump-symbols.json"));

    const int rounds = plan.Rounds(Rounds);
    QList<double> ours, oursWithSymbols, baseline;
    // Taken in turns, so that all three see the same load.
    for (int round = 0; round < rounds; ++round) {
        baseline << RunCli({QStringLiteral("--version")}, version);
        ours << RunCli({QStringLiteral("dump"), romFile, QStringLiteral("--json")}, plain);
        oursWithSymbols << RunCli({QStringLiteral("dump"), withSymbols, QStringLiteral("--json")},
                                  symbols);
    }
    // Only the symbol file tells the two dumps apart: its name, and where the table came from.
    const QByteArray dumped = ReadFile(symbols);
    // Each run truncates its output file, so this checks only the last round's symbol dump.
    if (!dumped.contains("\"source\": \"symbols\"") || !dumped.contains("\"built.sym\""))
        throw BenchFailure(QStringLiteral("corvessa-cli dump did not read the symbol file"));
    // Times come from nsecsElapsed, so dividing by 1e6 gives milliseconds. For example 12,400,000
    // ns is 12.4 ms.
    const double start = Median(baseline) / 1e6;
    const QString runs = QStringLiteral("(median of %1)").arg(rounds);
    // Both figures share the --version median as their baseline, so each ratio is a dump's time
    // over a bare process start.
    return {
        {QStringLiteral("corvessa-cli dump --json of the 1 MiB image ") + runs, Median(ours) / 1e6,
         Baseline, start, "ms", 2.0},
        {QStringLiteral("the same, with a symbol file of %1 lines beside it ").arg(SymbolLines) +
             runs,
         Median(oursWithSymbols) / 1e6, Baseline, start, "ms", 2.0}};
}
