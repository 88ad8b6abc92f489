// The real program, started as a user's shell starts it: a file-size limit (`ulimit -f`) must
// make a save fail with its error box, not end the program with the user's edits, so the
// program ignores SIGXFSZ itself, as corvessa-cli does.
#include "rom_builder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

// The signals the process ignores, from its status file; none when it cannot be read.
std::optional<quint64> IgnoredSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:")) {
            bool ok = false;
            const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            if (ok)
                return mask;
        }
    }
    return std::nullopt;
}

bool Ignores(quint64 mask, int signal) {
    return (mask >> (signal - 1)) & 1;
}

} // namespace

class TestProgramSignals : public QObject {
    Q_OBJECT
  private slots:
    void ignoresTheFileSizeSignal();
};

void TestProgramSignals::ignoresTheFileSizeSignal() {
    QTemporaryDir folder;
    const QString rom = folder.filePath(QStringLiteral("red.gb"));
    QVERIFY(RomBuilder('R').WriteTo(rom));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // The disposition a shell gives a program it starts; an ignored one would be inherited.
    program.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
    program.start(QStringLiteral(CORVESSA_PROGRAM), {rom});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    // The program sets it first thing; wait for its start to get that far.
    std::optional<quint64> ignored;
    QElapsedTimer waited;
    waited.start();
    do {
        QTest::qWait(20);
        ignored = IgnoredSignals(program.processId());
    } while (program.state() == QProcess::Running && !(ignored && Ignores(*ignored, SIGXFSZ)) &&
             waited.elapsed() < 10000);
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);
    QVERIFY2(running, program.readAllStandardError().constData());
    QVERIFY(ignored);
    QVERIFY(Ignores(*ignored, SIGXFSZ));
    QVERIFY(!Ignores(*ignored, SIGTERM)); // the mask is read right
}

QTEST_GUILESS_MAIN(TestProgramSignals)
#include "tst_program_signals.moc"
