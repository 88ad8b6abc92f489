#include "cli_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace cli_fixture;

namespace {

struct Result {
    int Status = -1;
    QString Out;
    QString Err;
};

Result Finish(QProcess& process) {
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// One change to one map's land rate.
QByteArray RateChange(int map, int rate) {
    const QJsonObject entry{{"map", map}, {"land", QJsonObject{{"rate", rate}}}};
    return QJsonDocument(QJsonObject{{"maps", QJsonArray{entry}}}).toJson();
}

const QString Changed = "The file has changed on disk since it was read; it was not written";

} // namespace

// What the program reads and writes besides the tables: the ROM under a lock, pipes and
// standard output, and files too long to read.
class TestCliIo : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void concurrentAppliesLoseNoEdit();
    void applyWaitsForTheLockAndReadsAnew();
    void staleLockIsTakenOver();

  private:
    QString Path(const QString& name) const { return Dir->filePath(name); }
    QStringList Entries() const {
        return QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    void StartApply(QProcess& process, const QString& changes) const {
        process.start(QStringLiteral(CORVESSA_CLI), {"apply", RomFile, Path(changes)});
    }

    std::unique_ptr<QTemporaryDir> Dir;
    QString RomFile;
    QByteArray Original;
};

void TestCliIo::init() {
    Dir = std::make_unique<QTemporaryDir>();
    RomFile = Path("red.gb");
    Original = Rom().Data();
    QVERIFY(WriteFileBytes(RomFile, Original));
    QVERIFY(WriteFileBytes(Path("route1.json"), RateChange(12, 30)));
    QVERIFY(WriteFileBytes(Path("map13.json"), RateChange(13, 11)));
}

// Two applies at once: both edits land, or the second says the file changed and exits 2.
// Never do both succeed with one edit lost.
void TestCliIo::concurrentAppliesLoseNoEdit() {
    for (int round = 0; round < 25; ++round) {
        QVERIFY(WriteFileBytes(RomFile, Original));
        QProcess first;
        QProcess second;
        StartApply(first, "route1.json");
        StartApply(second, "map13.json");
        const Result one = Finish(first);
        const Result two = Finish(second);
        const QByteArray bytes = ReadFileBytes(RomFile);
        const bool route1 = bytes[Route1Offset] == char(30);
        const bool map13 = bytes[LandOnlyOffset] == char(11);
        for (const auto& [run, landed] : {std::pair(one, route1), std::pair(two, map13)}) {
            QVERIFY2(run.Status == 0 || run.Status == 2, qPrintable(run.Err));
            QCOMPARE(landed, run.Status == 0);
            if (run.Status == 2)
                QCOMPARE(run.Err, RomFile + ": " + Changed + "\n");
        }
        QVERIFY(one.Status == 0 || two.Status == 0);
        QCOMPARE(Entries(), (QStringList{"map13.json", "red.gb", "route1.json"}));
    }
}

// The lock is taken before the read: an edit made while apply waits for it is read and kept.
void TestCliIo::applyWaitsForTheLockAndReadsAnew() {
    QLockFile held(QFileInfo(RomFile).canonicalFilePath() + ".lock");
    QVERIFY(held.tryLock(0));
    QProcess apply;
    StartApply(apply, "route1.json");
    QVERIFY(apply.waitForStarted());
    QVERIFY(!apply.waitForFinished(1500));
    QByteArray meanwhile = Original;
    meanwhile[LandOnlyOffset] = char(11);
    QVERIFY(WriteFileBytes(RomFile, meanwhile));
    held.unlock();
    const Result run = Finish(apply);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QByteArray expected = meanwhile;
    expected[Route1Offset] = char(30);
    QCOMPARE(ReadFileBytes(RomFile), expected);
    QCOMPARE(Entries(), (QStringList{"map13.json", "red.gb", "route1.json"}));
}

// A lock left by a program that died does not stop the next apply.
void TestCliIo::staleLockIsTakenOver() {
    QProcess gone;
    gone.start("true", {});
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    const QString lockName = QFileInfo(RomFile).canonicalFilePath() + ".lock";
    QVERIFY(WriteFileBytes(
        lockName,
        QString("%1\ncorvessa-cli\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8()));
    QProcess apply;
    StartApply(apply, "route1.json");
    const Result run = Finish(apply);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QCOMPARE(ReadFileBytes(RomFile)[Route1Offset], char(30));
    QCOMPARE(Entries(), (QStringList{"map13.json", "red.gb", "route1.json"}));
}

QTEST_GUILESS_MAIN(TestCliIo)
#include "tst_cli_io.moc"
