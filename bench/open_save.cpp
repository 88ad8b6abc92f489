#include "measures.h"
#include "rom/rom_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <unistd.h>

namespace {

constexpr int Rounds = 31;

// The least a safe rewrite needs: read the bytes, write them back, flush them to the disk.
void PlainReadWrite(const QString& fileName) {
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    const QByteArray bytes = in.readAll();
    in.close();
    QFile out(fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() ||
        !out.flush() || ::fsync(out.handle()) != 0)
        qFatal("cannot write %s", qPrintable(fileName));
}

} // namespace

Figure OpenSave(const Plan& plan, const QString& romFile) {
    const int rounds = plan.Rounds(Rounds);
    QList<double> ours;
    QList<double> baseline;
    QElapsedTimer timer;
    // Taken in turns, so that both see the same disk.
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        corvessa::RomFile file(romFile);
        // As the window saves: only while the file still holds what was loaded.
        file.Save(file.Image());
        ours << double(timer.nsecsElapsed());
        timer.start();
        PlainReadWrite(romFile);
        baseline << double(timer.nsecsElapsed());
    }
    return {QStringLiteral("open + save of 1 MiB (median of %1)").arg(rounds),
            Median(ours) / 1e6,
            "QFile read, write and fsync",
            Median(baseline) / 1e6,
            "ms",
            1.5};
}
