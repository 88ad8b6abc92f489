// corvessa-bench: prints one table of the program's figures, each beside a baseline measured
// in the same run, on a 1 MiB image with real-sized tables in every map.
#include "bench_fixture.h"
#include "core_error.h"
#include "dialog_guard.h"
#include "measures.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

namespace {

// One measure, by the name that runs it alone.
struct Measure {
    QString Name;
    std::function<QList<Figure>()> Run;
};

// Adds the measure's figures, or why it could not run.
void Run(const Measure& measure, QList<Figure>& figures, QList<Failure>& failures) {
    try {
        figures << measure.Run();
    } catch (const BenchFailure& failure) {
        failures << Failure{measure.Name, failure.Text};
    } catch (const corvessa::CoreError& error) {
        failures << Failure{measure.Name, error.message()};
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The real window, offscreen, unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--first-window"))
        return ShowFirstWindow(arguments[1]);
    // --quick: a few repetitions of each, to see that every measure runs.
    const Plan plan{arguments.removeAll(QStringLiteral("--quick")) > 0};

    // --files FOLDER: the image and the symbol file are written there and kept, for a profiler.
    const qsizetype files = arguments.indexOf(QStringLiteral("--files"));
    const QString kept = files >= 0 ? arguments.value(files + 1) : QString();
    if (files >= 0)
        arguments.remove(files, std::min<qsizetype>(2, arguments.size() - files));
    if (files >= 0 && (kept.isEmpty() || !QDir().mkpath(kept)))
        qFatal("--files needs a folder it can write into");
    QTemporaryDir temporary;
    const QDir folder(kept.isEmpty() ? temporary.path() : kept);

    const QByteArray image = BenchImage('R');
    const QString romFile = folder.filePath(QStringLiteral("bench.gb"));
    QFile file(romFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        qFatal("cannot write %s", qPrintable(romFile));
    file.close();

    const QList<Measure> measures = {
        {"map-switch", [&] { return QList<Figure>{MapSwitch(plan, image, romFile)}; }},
        {"open-save", [&] { return QList<Figure>{OpenSave(plan, romFile)}; }},
        {"start-up",
         [&] { return FirstWindow(plan, QApplication::applicationFilePath()) << StartUp(plan); }},
        {"core-scan",
         [&] {
             return QList<Figure>{CoreScan(plan, image, QStringLiteral("Red/Blue")),
                                  CoreScan(plan, BenchImage('Y'), QStringLiteral("Yellow"))};
         }},
        {"patch-size", [&] { return PatchSizes(image); }},
        {"command-line", [&] { return CommandLine(plan, romFile, folder.path()); }},
        {"map-pictures",
         [&] {
             return QList<Figure>{RenderAll(plan, image, romFile, folder.path()),
                                  MapSwitchWithMap(plan, image, romFile)};
         }},
    };
    // One measure alone, by name, for a profiler.
    const QString only = arguments.value(0);
    if (!only.isEmpty() && std::none_of(measures.begin(), measures.end(),
                                        [&](const Measure& m) { return m.Name == only; })) {
        QStringList names;
        for (const Measure& measure : measures)
            names << measure.Name;
        QTextStream(stderr) << "Unknown figure \"" << only << "\": " << names.join(", ") << '\n';
        return 2;
    }

    QTextStream out(stdout);
    out << QStringLiteral("corvessa-bench%1, %2, Qt %3, platform %4; a 1 MiB image, every map "
                          "with a land and a water table of ten slots\n\n")
               .arg(plan.Quick ? QStringLiteral(" --quick") : QString(),
                    QDateTime::currentDateTime().toString(Qt::ISODate), QLatin1String(qVersion()),
                    QApplication::platformName());
    out.flush();
    QList<Figure> figures;
    QList<Failure> failures;
    for (const Measure& measure : measures) {
        if (only.isEmpty() || only == measure.Name)
            Run(measure, figures, failures);
    }
    out << FigureTable(figures, failures) << '\n' << GoalSummary(figures, failures);
    // A measure that could not run fails the run; a missed goal is only reported.
    return failures.isEmpty() ? 0 : 1;
}
