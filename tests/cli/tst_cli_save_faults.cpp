#include "cli_fixture.h"
#include "tmpfs_mount.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/resource.h>

using namespace cli_fixture;

namespace {

struct Run {
    int Status = -1;
    QString Err;
};

// The real program; a file-size limit, when given, fills the disk for it alone, as `ulimit -f`
// does: SIGXFSZ keeps the disposition the program sets itself.
Run Apply(const QString& rom, const QString& changes, int fileSizeLimit) {
    QProcess process;
    if (fileSizeLimit >= 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            rlimit lowered{};
            getrlimit(RLIMIT_FSIZE, &lowered);
            lowered.rlim_cur = rlim_t(fileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &lowered);
        });
    }
    process.start(QStringLiteral(CORVESSA_CLI), {"apply", rom, changes});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Route 1's first slot made a level 9 Pikachu: two bytes to write.
QByteArray Changes() {
    const QJsonObject slot{{"level", 9}, {"species", 0x54}};
    const QJsonObject route1{{"map", 12}, {"land", QJsonObject{{"slots", QJsonArray{slot}}}}};
    return QJsonDocument(QJsonObject{{"maps", QJsonArray{route1}}}).toJson();
}

} // namespace

// Every save that fails through apply: status 2, its message, the ROM as it was, nothing beside it.
class TestCliSaveFaults : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void failedSaveWritesNothing_data();
    void failedSaveWritesNothing();

  private:
    std::unique_ptr<QTemporaryDir> Dir;
};

void TestCliSaveFaults::init() {
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(Dir->path()).mkdir("folder"));
    QVERIFY(WriteFileBytes(Dir->filePath("changes.json"), Changes()));
}

void TestCliSaveFaults::failedSaveWritesNothing_data() {
    QTest::addColumn<QString>("name");      // the ROM argument, under the test's folder
    QTest::addColumn<int>("fileSizeLimit"); // -1 for none
    QTest::addColumn<bool>("smallDisk");    // the ROM on a tmpfs with room for half a copy
    QTest::addColumn<bool>("readOnlyDisk"); // the ROM on a tmpfs mounted read-only
    QTest::addColumn<QString>("message");
    const QString tooLarge = "%1: Stream write error (File too large)";
    const int size = int(Rom().Data().size());
    QTest::newRow("full disk, 0 bytes") << "red.gb" << 0 << false << false << tooLarge;
    QTest::newRow("full disk, 1 byte") << "red.gb" << 1 << false << false << tooLarge;
    QTest::newRow("full disk, half the file") << "red.gb" << size / 2 << false << false << tooLarge;
    QTest::newRow("full disk, all but one byte")
        << "red.gb" << size - 1 << false << false << tooLarge;
    QTest::newRow("really full disk") << "disk/red.gb" << -1 << true << false
                                      << "%1: Stream write error (No space left on device)";
    // The reason of the call that failed, not a guess from the permission bits.
    QTest::newRow("read-only file system")
        << "disk/red.gb" << -1 << true << true
        << "Unable to create file \"%1\" (Read-only file system)";
    // apply saves where it loaded from, so these are refused before anything is written.
    QTest::newRow("missing folder") << "missing/red.gb" << -1 << false << false
                                    << "Unable to open file \"%1\" (No such file or directory)";
    QTest::newRow("a directory") << "folder" << -1 << false << false
                                 << "Unable to open file \"%1\" (Is a directory)";
    QTest::newRow("empty name") << "" << -1 << false << false
                                << "Unable to open file \"%1\" (empty file name)";
}

void TestCliSaveFaults::failedSaveWritesNothing() {
    QFETCH(QString, name);
    QFETCH(int, fileSizeLimit);
    QFETCH(bool, smallDisk);
    QFETCH(bool, readOnlyDisk);
    QFETCH(QString, message);
    const QByteArray original = Rom().Data();
    QString folder = Dir->path();
    std::optional<TmpfsMount> disk;
    if (smallDisk) {
        folder = Dir->filePath("disk");
        QVERIFY(QDir().mkdir(folder));
        disk.emplace(folder, original.size() * 3 / 2);
        if (!disk->Mounted())
            QSKIP(qPrintable("cannot mount a tmpfs here: " + disk->Error()));
    }
    const QString romFile = folder + "/red.gb";
    QVERIFY(WriteFileBytes(romFile, original));
    if (readOnlyDisk && ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                                MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        QSKIP(qPrintable("cannot mount a tmpfs read-only here: " +
                         QString::fromLocal8Bit(std::strerror(errno))));
    const QStringList before = Entries(folder);
    const QStringList outerBefore = Entries(Dir->path());

    const QString rom = name.isEmpty() ? name : Dir->filePath(name);
    const Run run = Apply(rom, Dir->filePath("changes.json"), fileSizeLimit);
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Err, message.arg(rom) + "\n");
    QCOMPARE(ReadFileBytes(romFile), original);
    QCOMPARE(Entries(folder), before);
    QCOMPARE(Entries(Dir->path()), outerBefore);
}

QTEST_GUILESS_MAIN(TestCliSaveFaults)
#include "tst_cli_save_faults.moc"
