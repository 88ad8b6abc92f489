// corvessa-bench: prints one table of the program's figures, each beside a baseline measured
// in the same run, on a 1 MiB image with real-sized tables in every map.
#include "bench_fixture.h"
#include "measures.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // The real window, offscreen, unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--first-window"))
        return ShowFirstWindow(arguments[2]);

    const QByteArray image = BenchImage('R');
    const QTemporaryDir folder;
    const QString romFile = folder.filePath(QStringLiteral("bench.gb"));
    QFile file(romFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        qFatal("cannot write %s", qPrintable(romFile));
    file.close();

    QTextStream out(stdout);
    out << QStringLiteral("corvessa-bench, %1, Qt %2, platform %3; a 1 MiB image, every map with "
                          "a land and a water table of ten slots\n\n")
               .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QLatin1String(qVersion()),
                    QApplication::platformName());
    out.flush();
    // One figure alone, by name, for a profiler: map-switch, open-save, start-up, core-scan,
    // patch-size.
    const QString only = arguments.value(1);
    QList<Figure> figures;
    if (only.isEmpty() || only == QLatin1String("map-switch"))
        figures << MapSwitch(image, romFile);
    if (only.isEmpty() || only == QLatin1String("open-save"))
        figures << OpenSave(romFile);
    if (only.isEmpty() || only == QLatin1String("start-up"))
        figures << FirstWindow(QApplication::applicationFilePath()) << StartUp();
    if (only.isEmpty() || only == QLatin1String("core-scan"))
        figures << CoreScan(image, QStringLiteral("Red/Blue"))
                << CoreScan(BenchImage('Y'), QStringLiteral("Yellow"));
    if (only.isEmpty() || only == QLatin1String("patch-size"))
        figures << PatchSizes(image);
    out << FigureTable(figures) << '\n' << GoalSummary(figures);
    return 0;
}
