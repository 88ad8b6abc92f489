/*
 * Runs corvessa-cli as a child process to check what it does to files besides the tables: locking
 * and replacing the ROM, reading from pipes and standard input, limits on input size, and failures
 * to write output. init gives each test a new temporary folder holding red.gb, a copy of the
 * fixture ROM, and two changes files that set the land rates of two different maps. Path and
 * Entries look into that folder, and most tests end by comparing Entries, so no lock file,
 * temporary copy or stray output may be left. Processes start through StartApply, RunCli or Shell
 * command lines with CLI in the program's place, and Finish gathers a started QProcess's Result.
 */
#include "cli_fixture.h"
#include "cli_run.h"
#include "immutable_folder.h"
#include "lock_holder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace cli_fixture;
using namespace cli_run;

namespace {

// One change to one map's land rate.
QByteArray RateChange(int map, int rate) {
    // Builds a changes document naming one map with only its land rate, so an apply of it changes
    // at most one byte.
    const QJsonObject entry{{"map", map}, {"land", QJsonObject{{"rate", rate}}}};
    return QJsonDocument(QJsonObject{{"maps", QJsonArray{entry}}}).toJson();
}

// The standard error text, after "path: ", from an apply that finds the ROM changed between its
// read and its write.
const QString Changed = "The file has changed on disk since it was read; it was not written";

} // namespace

// What the program reads and writes besides the tables: the ROM under a lock, pipes and
// standard output, and files too long to read.
class TestCliIo : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void concurrentAppliesLoseNoEdit();
    void writesOverTheRomWaitForTheLockAndReadAnew_data();
    void writesOverTheRomWaitForTheLockAndReadAnew();
    void staleLockIsTakenOver();
    void lockNoProcessHoldsIsTakenOver_data();
    void lockNoProcessHoldsIsTakenOver();
    void lockThatIsNotAFileIsRefused_data();
    void lockThatIsNotAFileIsRefused();
    void signalLeavesNothingBehind_data();
    void signalLeavesNothingBehind();
    void signalAtAnyMomentLeavesNothingBehind();
    void replaceKeepsOwnerAndGroup();
    void replaceKeepsExtendedAttributes();
    void folderThatCannotBeWritten();
    void romFromAStream_data();
    void romFromAStream();
    void writeBackToStandardInputIsRefused_data();
    void writeBackToStandardInputIsRefused();
    void readersGiveOneReason_data();
    void readersGiveOneReason();
    void endlessInputIsCut_data();
    void endlessInputIsCut();
    void failedOutputExits2_data();
    void failedOutputExits2();
    void changesFileTooLong_data();
    void changesFileTooLong();
    void longErrorListIsCut();
    void countsAndNothingToDo();
    void usageNamesTheProgram_data();
    void usageNamesTheProgram();

  private:
    // Paths inside the current test's folder.
    QString Path(const QString& name) const { return Dir->filePath(name); }
    // Lists every name in the folder, hidden ones too, so a leftover lock or temporary file shows
    // up in the comparison.
    QStringList Entries() const {
        return QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Starts apply on RomFile without waiting, so the test can act while it runs.
    void StartApply(QProcess& process, const QString& changes) const {
        process.start(QStringLiteral(CORVESSA_CLI), {"apply", RomFile, Path(changes)});
    }

    // Remade by init before each test, so every test starts in a new folder; replacing it deletes
    // the previous one.
    std::unique_ptr<QTemporaryDir> Dir;
    QString RomFile;
    // The fixture ROM's bytes, used to restore RomFile and to check that it was left unchanged.
    QByteArray Original;
};

// QTest calls init before each test function, and once for each row of a data-driven one.
void TestCliIo::init() {
    Dir = std::make_unique<QTemporaryDir>();
    RomFile = Path("red.gb");
    Original = Rom().Data();
    QVERIFY(WriteFileBytes(RomFile, Original));
    QVERIFY(WriteFileBytes(Path("route1.json"), RateChange(12, 30)));
    QVERIFY(WriteFileBytes(Path("map13.json"), RateChange(13, 11)));
}

namespace {

// An IPS patch that sets Route 1's rate to 30.
QByteArray Route1Patch() {
    // The IPS form: "PATCH", a three-byte big-endian offset, the two-byte length 0001, the one
    // data byte 30, then "EOF". Each char() keeps the low eight bits of its shift, and building
    // with QByteArray keeps any zero byte in the offset.
    QByteArray patch = "PATCH";
    patch += char(Route1Offset >> 16) + QByteArray(1, char(Route1Offset >> 8)) +
             QByteArray(1, char(Route1Offset)) + QByteArray::fromHex("0001") + char(30);
    return patch + "EOF";
}

} // namespace

// Two applies at once: both edits land, or the second says the file changed and exits 2.
// Never do both succeed with one edit lost.
void TestCliIo::concurrentAppliesLoseNoEdit() {
    // 25 rounds give the two processes many chances to interleave; each round first restores the
    // ROM.
    for (int round = 0; round < 25; ++round) {
        QVERIFY(WriteFileBytes(RomFile, Original));
        QProcess first;
        QProcess second;
        StartApply(first, "route1.json");
        StartApply(second, "map13.json");
        // Both processes were started before either is awaited, so they run at the same time.
        const Result one = Finish(first);
        const Result two = Finish(second);
        const QByteArray bytes = ReadFileBytes(RomFile);
        // Whether an edit landed is read from the final bytes: Route 1's rate 30, and map 13's
        // land rate 11 at LandOnlyOffset, the table maps 1 and 13 share.
        const bool route1 = bytes[Route1Offset] == char(30);
        const bool map13 = bytes[LandOnlyOffset] == char(11);
        // For each run, status 0 must mean its edit is in the file, and status 2 that it is not,
        // with exactly the changed-on-disk message, so a status 0 with a lost edit fails.
        for (const auto& [run, landed] : {std::pair(one, route1), std::pair(two, map13)}) {
            QVERIFY2(run.Status == 0 || run.Status == 2, qPrintable(run.Err));
            QCOMPARE(landed, run.Status == 0);
            if (run.Status == 2)
                QCOMPARE(run.Err, RomFile + ": " + Changed + "\n");
        }
        QVERIFY(one.Status == 0 || two.Status == 0);
        // The folder holds only the three files from init, so neither run left a lock or a
        // temporary copy.
        QCOMPARE(Entries(), (QStringList{"map13.json", "red.gb", "route1.json"}));
    }
}

// The lock is taken before the read, by every command that writes over the ROM: an edit made
// while one waits for it is read and kept.
void TestCliIo::writesOverTheRomWaitForTheLockAndReadAnew_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("setsRoute1Rate");
    // Each row is a command that writes over red.gb. The random result of randomize cannot be
    // predicted, so that row only checks that the file changed.
    QTest::newRow("apply") << QStringList{"apply", "red.gb", "route1.json"} << true;
    QTest::newRow("patch apply --in-place")
        << QStringList{"patch", "apply", "red.gb", "route1.ips", "--in-place"} << true;
    QTest::newRow("randomize --in-place")
        << QStringList{"randomize", "red.gb", "--in-place", "--seed", "3", "--tables", "land"}
        << false;
}

void TestCliIo::writesOverTheRomWaitForTheLockAndReadAnew() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, setsRoute1Rate);
    QVERIFY(WriteFileBytes(Path("route1.ips"), Route1Patch()));
    // The lock file is the ROM's canonical path plus ".lock", held here with QLockFile so the
    // command finds it taken.
    QLockFile held(QFileInfo(RomFile).canonicalFilePath() + ".lock");
    QVERIFY(held.tryLock(0));
    QProcess command;
    command.setWorkingDirectory(Dir->path());
    command.start(QStringLiteral(CORVESSA_CLI), arguments);
    QVERIFY(command.waitForStarted());
    // The command must still be running 1.5 s later, waiting for the lock.
    QVERIFY(!command.waitForFinished(1500));
    // While the command waits, map 13's land rate is set to 11 on disk; a command that read the
    // ROM before taking the lock would write this edit away.
    QByteArray meanwhile = Original;
    meanwhile[LandOnlyOffset] = char(11);
    QVERIFY(WriteFileBytes(RomFile, meanwhile));
    held.unlock();
    const Result run = Finish(command);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    const QByteArray after = ReadFileBytes(RomFile);
    // The edit made meanwhile survives every row. apply and patch apply must add exactly Route 1's
    // rate on top, and randomize must have changed something.
    QCOMPARE(after[LandOnlyOffset], char(11));
    if (setsRoute1Rate) {
        QByteArray expected = meanwhile;
        expected[Route1Offset] = char(30);
        QCOMPARE(after, expected);
    } else {
        QVERIFY(after != meanwhile);
    }
    QCOMPARE(Entries(), (QStringList{"map13.json", "red.gb", "route1.ips", "route1.json"}));
}

// A lock left by a program that died does not stop the next apply.
void TestCliIo::staleLockIsTakenOver() {
    // Runs "true" and waits for it to end, so the process ID it leaves belongs to a process that
    // has ended.
    QProcess gone;
    gone.start("true", {});
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    const QString lockName = QFileInfo(RomFile).canonicalFilePath() + ".lock";
    // Writes a lock file in QLockFile's layout, with the process ID, the program name and the host
    // name on separate lines, naming that ended process.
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

// The kernel's lock dies with its holder, so whatever a lock file holds, no process holding it
// means it is free: apply takes it at once, writes and removes it.
void TestCliIo::lockNoProcessHoldsIsTakenOver_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("foreign text") << QByteArray("not a lock file\n");
    // A process ID that is alive, as when process IDs come round again.
    QTest::newRow("a live process") << QByteArray::number(QCoreApplication::applicationPid()) +
                                           "\ncorvessa-cli\n" +
                                           QSysInfo::machineHostName().toUtf8() + "\n";
}

void TestCliIo::lockNoProcessHoldsIsTakenOver() {
    QFETCH(QByteArray, contents);
    QVERIFY(WriteFileBytes(RomFile + ".lock", contents));
    QProcess apply;
    StartApply(apply, "route1.json");
    const Result run = Finish(apply);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QCOMPARE(ReadFileBytes(RomFile)[Route1Offset], char(30));
    QCOMPARE(Entries(), (QStringList{"map13.json", "red.gb", "route1.json"}));
}

// Something else where the lock file goes is not ours to lock or remove.
void TestCliIo::lockThatIsNotAFileIsRefused_data() {
    // LOCK in the command is replaced by the quoted lock path before the shell runs it.
    QTest::addColumn<QString>("command"); // makes LOCK
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << "mkdir LOCK"
                               << "a directory";
    QTest::newRow("symbolic link to /dev/null") << "ln -s /dev/null LOCK"
                                                << "a symbolic link";
    QTest::newRow("symbolic link to nothing") << "ln -s missing LOCK"
                                              << "a symbolic link";
    QTest::newRow("FIFO") << "mkfifo LOCK"
                          << "a FIFO";
}

void TestCliIo::lockThatIsNotAFileIsRefused() {
    QFETCH(QString, command);
    QFETCH(QString, kind);
    const QString lockName = QFileInfo(RomFile).canonicalFilePath() + ".lock";
    // The object is made by the shell in the folder; the quotes keep a path with spaces as one
    // argument.
    QCOMPARE(Shell(command.replace("LOCK", "'" + lockName + "'"), Dir->path()).Status, 0);
    const QStringList before = Entries();
    QProcess apply;
    StartApply(apply, "route1.json");
    const Result run = Finish(apply);
    // Status 2, with a message naming the kind of object. The ROM and the folder are unchanged, so
    // the object was neither removed nor replaced.
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Err, QString("%1: Unable to lock the file (the lock file \"%2\" is %3, not a "
                              "regular file; remove it to go on)\n")
                          .arg(RomFile, lockName, kind));
    QCOMPARE(ReadFileBytes(RomFile), Original);
    QCOMPARE(Entries(), before);
}

namespace {

// The program ended by signal, as its parent sees it.
bool EndedBy(QProcess& process, int signal) {
    // Waits up to 20 s. On a signal QProcess reports CrashExit, and this check relies on exitCode
    // carrying the signal number.
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::CrashExit &&
           process.exitCode() == signal;
}

} // namespace

// Ended by a signal while it waits for the lock, or while it holds it and waits for its
// changes (from a FIFO nobody writes yet): it ends with that signal, and leaves the ROM as it
// was, with neither its lock nor a temporary copy beside it.
void TestCliIo::signalLeavesNothingBehind_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("holdsTheLock");
    // Three signals, each sent in two states, make six rows.
    for (const auto& [name, signal] : {std::pair("SIGINT", SIGINT), std::pair("SIGTERM", SIGTERM),
                                       std::pair("SIGHUP", SIGHUP)}) {
        QTest::addRow("%s while it waits for the lock", name) << signal << false;
        QTest::addRow("%s while it holds the lock", name) << signal << true;
    }
}

void TestCliIo::signalLeavesNothingBehind() {
    QFETCH(int, signal);
    QFETCH(bool, holdsTheLock);
    const QString lockName = QFileInfo(RomFile).canonicalFilePath() + ".lock";
    // The changes come from a FIFO that nobody writes, so an apply that holds the lock blocks on
    // it until the signal comes.
    QCOMPARE(::mkfifo(QFile::encodeName(Path("changes.fifo")).constData(), 0644), 0);
    QLockFile other(lockName);
    // For the waiting rows the test holds the lock first. For the holding rows the lock is free,
    // and WaitForHolder waits until the apply's process holds it.
    if (!holdsTheLock)
        QVERIFY(other.tryLock(0));
    const QStringList before = Entries();
    QProcess apply;
    StartApply(apply, "changes.fifo");
    QVERIFY(apply.waitForStarted());
    if (holdsTheLock)
        QVERIFY(WaitForHolder(lockName, apply.processId()));
    else
        QVERIFY(!apply.waitForFinished(1000));
    QCOMPARE(::kill(pid_t(apply.processId()), signal), 0);
    QVERIFY(EndedBy(apply, signal));
    // The ROM is unchanged, whichever state the signal came in.
    QCOMPARE(ReadFileBytes(RomFile), Original);
    QCOMPARE(Entries(), before); // another program's lock stays, as it should
}

// randomize --in-place of a 1 MiB image stopped at moments along its run: each time it ends with
// the signal or finishes, the ROM is the old bytes or the new, and nothing else is left.
void TestCliIo::signalAtAnyMomentLeavesNothingBehind() {
    const QByteArray old = ReadmeCartridge();
    const QStringList arguments{"randomize", RomFile, "--in-place", "--seed", "7"};
    QVERIFY(WriteFileBytes(RomFile, old));
    // One run that is not stopped gives the bytes seed 7 produces; a stopped run may leave only
    // these or the old ones.
    QCOMPARE(RunCli(arguments).Status, 0);
    const QByteArray randomized = ReadFileBytes(RomFile);
    QVERIFY(randomized != old);
    const QStringList before = Entries();
    int stopped = 0;
    for (int round = 0; round < 40; ++round) {
        QVERIFY(WriteFileBytes(RomFile, old));
        // Rounds alternate between SIGINT and SIGTERM.
        const int signal = round % 2 ? SIGTERM : SIGINT;
        QProcess randomize;
        randomize.start(QStringLiteral(CORVESSA_CLI), arguments);
        QVERIFY(randomize.waitForStarted());
        // The delay grows by 1.5 ms each round, from 0 up to 39 × 1.5 = 58.5 ms, so the signal
        // falls at different points of the run.
        QThread::usleep(ulong(round) * 1500);
        QCOMPARE(::kill(pid_t(randomize.processId()), signal), 0);
        QVERIFY(randomize.waitForFinished(20000));
        // A run the signal reached must report that signal, and one that finished first must exit
        // 0.
        if (randomize.exitStatus() == QProcess::CrashExit) {
            QCOMPARE(randomize.exitCode(), signal);
            ++stopped;
        } else {
            QCOMPARE(randomize.exitCode(), 0);
        }
        const QByteArray after = ReadFileBytes(RomFile);
        QVERIFY(after == old || after == randomized);
        QCOMPARE(Entries(), before);
    }
    // At least one round must have been stopped, so the signal cases are really tested.
    QVERIFY(stopped > 0);
}

// Root's apply on someone else's file leaves it theirs.
void TestCliIo::replaceKeepsOwnerAndGroup() {
    // getpwnam and getgrnam return null when the user or group does not exist here, and the test
    // skips.
    const passwd* nobody = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    if (nobody == nullptr || nogroup == nullptr)
        QSKIP("no user nobody or group nogroup here");
    const QByteArray rom = QFile::encodeName(RomFile);
    // Only root can give a file to another user; otherwise the test skips.
    if (::chown(rom.constData(), nobody->pw_uid, nogroup->gr_gid) != 0)
        QSKIP("cannot give the file away here (needs root)");
    QCOMPARE(::chmod(rom.constData(), 0664), 0);
    const Result run = RunCli({"apply", RomFile, Path("route1.json")});
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QCOMPARE(ReadFileBytes(RomFile)[Route1Offset], char(30));
    // After the save the file still belongs to nobody:nogroup with mode 0664; the mask 07777 keeps
    // the permission, setuid, setgid and sticky bits.
    struct stat after {};
    QCOMPARE(::stat(rom.constData(), &after), 0);
    QCOMPARE(after.st_uid, nobody->pw_uid);
    QCOMPARE(after.st_gid, nogroup->gr_gid);
    QCOMPARE(after.st_mode & 07777, mode_t(0664));
}

void TestCliIo::replaceKeepsExtendedAttributes() {
    const QByteArray rom = QFile::encodeName(RomFile);
    const QByteArray value = "kept across the save";
    // A user attribute is set before the apply; afterwards getxattr must find it with the same
    // value on the file now at that path.
    if (::setxattr(rom.constData(), "user.corvessa.note", value.constData(), size_t(value.size()),
                   0) != 0)
        QSKIP(qPrintable("this file system refuses user extended attributes: " +
                         QString::fromLocal8Bit(std::strerror(errno))));
    const Result run = RunCli({"apply", RomFile, Path("route1.json")});
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QCOMPARE(ReadFileBytes(RomFile)[Route1Offset], char(30));
    // 64 bytes is room for the 20-byte value; getxattr returns the value's length, or -1 when the
    // attribute is gone.
    QByteArray read(64, '\0');
    const ssize_t got = ::getxattr(rom.constData(), "user.corvessa.note", read.data(), 64);
    QVERIFY2(got >= 0, "the extended attribute was lost");
    QCOMPARE(read.left(got), value);
}

// The lock file cannot be made either: apply goes on, and the save says the folder is why.
void TestCliIo::folderThatCannotBeWritten() {
    const ImmutableFolder locked(Dir->path());
    // Set() reports whether the folder could be made immutable; when it could not, the test is
    // skipped.
    if (!locked.Set())
        QSKIP("cannot make a folder immutable here (needs root and a file system that can)");
    QProcess apply;
    StartApply(apply, "route1.json");
    const Result run = Finish(apply);
    // Status 2, with the ROM's path and the folder's canonical path in the message; the ROM and
    // the folder stay as they were.
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Err, QString("Unable to create file \"%1\" (cannot create a file in the folder "
                              "\"%2\": Operation not permitted)\n")
                          .arg(RomFile, QFileInfo(Dir->path()).canonicalFilePath()));
    QCOMPARE(ReadFileBytes(RomFile), Original);
    QCOMPARE(Entries(), (QStringList{"map13.json", "red.gb", "route1.json"}));
}

// A ROM through a pipe, standard input or process substitution reads as the file does.
void TestCliIo::romFromAStream_data() {
    QTest::addColumn<QString>("streamed");
    QTest::addColumn<QString>("fromFile");
    QTest::addColumn<QString>("written"); // the file the command writes, if any
    // Each row pairs a command reading a stream with the same command reading the file. A nonempty
    // third column names a file both write, which is compared byte for byte.
    QTest::newRow("dump of -") << "cat red.gb | CLI dump -"
                               << "CLI dump red.gb"
                               << "";
    QTest::newRow("dump of /dev/stdin") << "cat red.gb | CLI dump --json /dev/stdin"
                                        << "CLI dump --json red.gb"
                                        << "";
    QTest::newRow("process substitution") << "CLI dump --map 12 <(cat red.gb)"
                                          << "CLI dump --map 12 red.gb"
                                          << "";
    QTest::newRow("chances of - redirected") << "CLI chances - 12 < red.gb"
                                             << "CLI chances red.gb 12"
                                             << "";
    QTest::newRow("diff with - as B") << "cat edited.gb | CLI diff red.gb -"
                                      << "CLI diff red.gb edited.gb"
                                      << "";
    QTest::newRow("diff with - as A") << "cat red.gb | CLI diff - edited.gb"
                                      << "CLI diff red.gb edited.gb"
                                      << "";
    // The commands that read a ROM and write it nowhere back.
    QTest::newRow("apply --dry-run") << "cat red.gb | CLI apply - route1.json --dry-run"
                                     << "CLI apply red.gb route1.json --dry-run"
                                     << "";
    QTest::newRow("apply --patch") << "cat red.gb | CLI apply - route1.json --patch out.ips"
                                   << "CLI apply red.gb route1.json --patch out.ips"
                                   << "out.ips";
    QTest::newRow("patch create, - as ORIGINAL")
        << "cat red.gb | CLI patch create - edited.gb out.bps"
        << "CLI patch create red.gb edited.gb out.bps"
        << "out.bps";
    QTest::newRow("patch create, - as EDITED")
        << "cat edited.gb | CLI patch create red.gb - out.ips"
        << "CLI patch create red.gb edited.gb out.ips"
        << "out.ips";
    QTest::newRow("patch info") << "cat route1.ips | CLI patch info -"
                                << "CLI patch info route1.ips"
                                << "";
    QTest::newRow("patch apply -o") << "cat red.gb | CLI patch apply - route1.ips -o out.gb"
                                    << "CLI patch apply red.gb route1.ips -o out.gb"
                                    << "out.gb";
    QTest::newRow("patch apply, the patch from -")
        << "cat route1.ips | CLI patch apply red.gb - -o out.gb"
        << "CLI patch apply red.gb route1.ips -o out.gb"
        << "out.gb";
    QTest::newRow("randomize -o") << "cat red.gb | CLI randomize - -o out.gb --seed 7"
                                  << "CLI randomize red.gb -o out.gb --seed 7"
                                  << "out.gb";
    QTest::newRow("randomize --in-place --dry-run")
        << "cat red.gb | CLI randomize - --in-place --dry-run --seed 7 --log -"
        << "CLI randomize red.gb --in-place --dry-run --seed 7 --log -"
        << "";
}

// A message that names the ROM names it as it was given, "-".
void TestCliIo::romFromAStream() {
    QFETCH(QString, streamed);
    QFETCH(QString, fromFile);
    QFETCH(QString, written);
    QByteArray edited = Original;
    edited[Route1Offset] = char(30);
    QVERIFY(WriteFileBytes(Path("edited.gb"), edited));
    QVERIFY(WriteFileBytes(Path("route1.ips"), Route1Patch()));
    const QStringList before = Entries();
    // The file form runs first. diff exits 1 because edited.gb differs, every other command exits
    // 0, and each must print something.
    const Result expected = Shell(fromFile, Dir->path());
    QVERIFY(!expected.Out.isEmpty());
    QCOMPARE(expected.Status, fromFile.startsWith("CLI diff") ? 1 : 0);
    // The file form's output is kept and then removed, so the streamed run must make it anew.
    const QByteArray writtenFromFile =
        written.isEmpty() ? QByteArray() : ReadFileBytes(Path(written));
    if (!written.isEmpty())
        QVERIFY(QFile::remove(Path(written)));
    const Result run = Shell(streamed, Dir->path());
    QCOMPARE(run.Err, expected.Err);
    QCOMPARE(run.Status, expected.Status);
    QString out = expected.Out;
    // A quoted "red.gb" becomes "-" in the expected output, except in the rows where the stream is
    // the patch and the ROM is still read by name.
    if (!streamed.startsWith("cat route1.ips"))
        out.replace("\"red.gb\"", "\"-\"");
    QCOMPARE(run.Out, out);
    if (!written.isEmpty()) {
        QVERIFY(!writtenFromFile.isEmpty());
        QCOMPARE(ReadFileBytes(Path(written)), writtenFromFile);
        QVERIFY(QFile::remove(Path(written)));
    }
    QCOMPARE(Entries(), before);
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

// A command that would write its ROM back cannot write to standard input: it says so, before
// reading it, and writes nothing, neither the ROM nor a file named "-". Bad usage: status 1.
void TestCliIo::writeBackToStandardInputIsRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("instead");
    QTest::newRow("apply") << "cat red.gb | CLI apply - route1.json"
                           << "--dry-run or --patch OUT";
    QTest::newRow("apply --force") << "CLI apply - route1.json --force < red.gb"
                                   << "--dry-run or --patch OUT";
    QTest::newRow("randomize --in-place") << "cat red.gb | CLI randomize - --in-place --seed 3"
                                          << "-o OUT";
    QTest::newRow("patch apply --in-place")
        << "cat red.gb | CLI patch apply - route1.ips --in-place"
        << "-o OUT";
}

void TestCliIo::writeBackToStandardInputIsRefused() {
    QFETCH(QString, command);
    QFETCH(QString, instead);
    // The patch is written first, so the patch apply row fails only on the write-back rule.
    QVERIFY(WriteFileBytes(Path("route1.ips"), Route1Patch()));
    const QStringList before = Entries();
    const Result run = Shell(command, Dir->path());
    QCOMPARE(run.Status, 1);
    // The error names the option to give instead, then points to --help, as a usage error.
    QCOMPARE(run.Err, QString("Standard input (\"-\") cannot be written back: give %1\n"
                              "Try \"corvessa-cli --help\".\n")
                          .arg(instead));
    QCOMPARE(run.Out, QString());
    QCOMPARE(Entries(), before);
    // No file named "-" may appear.
    QVERIFY(!QFileInfo::exists(Path("-")));
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

// Every reader of a file says why it cannot, in the same words: the ROM's, the changes file's
// and the patch's.
void TestCliIo::readersGiveOneReason_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder"
                              << "Is a directory";
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
}

void TestCliIo::readersGiveOneReason() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // One folder and one missing name are tried in turn, each read in a different role: as the ROM
    // of dump and randomize, the patch of patch info and patch apply, the changes of apply and the
    // original of patch create.
    QVERIFY(QDir(Dir->path()).mkdir("folder"));
    const QString message = QString("Unable to open file \"%1\" (%2)\n").arg(name, reason);
    for (const QString& command :
         QStringList{"CLI dump %1", "CLI patch info %1", "CLI apply red.gb %1",
                     "CLI patch create %1 red.gb out.ips", "CLI patch apply red.gb %1 -o out.gb",
                     "CLI randomize %1 -o out.gb --seed 1"}) {
        // Status 2, and the message ends with the same words whatever prefix each command puts
        // before it.
        const Result run = Shell(QString(command).arg(name), Dir->path());
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.endsWith(message), qPrintable(command + ": " + run.Err));
    }
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

void TestCliIo::endlessInputIsCut_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    // /dev/zero never ends, so reading must stop once past 16 MiB. Standard input, whether "-" or
    // a redirect, is called "standard input" in the message.
    QTest::newRow("/dev/zero") << "CLI dump /dev/zero"
                               << "/dev/zero";
    QTest::newRow("endless standard input") << "CLI chances - 12 < /dev/zero"
                                            << "standard input";
    // 16777217 is 16 × 1024 × 1024 + 1, one byte over the limit.
    QTest::newRow("16 MiB and a byte through a pipe") << "head -c 16777217 /dev/zero | CLI dump -"
                                                      << "standard input";
}

void TestCliIo::endlessInputIsCut() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    const Result run = Shell(command, Dir->path());
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Err, name + ": The file is longer than 16 MiB, more than any ROM image\n");
    QCOMPARE(run.Out, QString());
}

// Every command checks that what it printed reached its output.
void TestCliIo::failedOutputExits2_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("dump") << "CLI dump red.gb";
    QTest::newRow("dump --json") << "CLI dump --json red.gb";
    QTest::newRow("chances") << "CLI chances red.gb 12";
    QTest::newRow("diff") << "CLI diff red.gb edited.gb";
    QTest::newRow("apply --dry-run") << "CLI apply red.gb route1.json --dry-run";
    QTest::newRow("--help") << "CLI --help";
    QTest::newRow("dump --help") << "CLI dump --help";
    QTest::newRow("--version") << "CLI --version";
}

void TestCliIo::failedOutputExits2() {
    QFETCH(QString, command);
    QByteArray edited = Original;
    edited[Route1Offset] = char(30);
    QVERIFY(WriteFileBytes(Path("edited.gb"), edited));
    // /dev/full opens, but every write to it fails with "No space left on device", so the program
    // must notice that its output failed and exit 2.
    const Result run = Shell(command + " > /dev/full", Dir->path());
    QCOMPARE(run.Err, QString("standard output: Stream write error (No space left on device)\n"));
    QCOMPARE(run.Status, 2);
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

// A sparse file: no disk, but as long as it says.
void TestCliIo::changesFileTooLong_data() {
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // 64 MiB, 67108864 bytes, is read and fails as JSON (status 1). One byte more, or 4 GiB, is
    // refused by length (status 2), naming the changes file.
    QTest::newRow("64 MiB is read") << (qint64(64) << 20) << 1 << "The changes are no valid JSON: ";
    QTest::newRow("64 MiB and a byte")
        << (qint64(64) << 20) + 1 << 2 << "%1: The changes file is longer than 64 MiB; no dump is";
    QTest::newRow("4 GiB") << (qint64(4) << 30) << 2
                           << "%1: The changes file is longer than 64 MiB; no dump is";
}

void TestCliIo::changesFileTooLong() {
    QFETCH(qint64, length);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString changes = Path("huge.json");
    QFile file(changes);
    // resize extends the new file with zeros without writing them, so even the 4 GiB row takes no
    // disk.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(length));
    file.close();
    QProcess apply;
    StartApply(apply, "huge.json");
    const Result run = Finish(apply);
    // Removed before the checks, so a failing check leaves no huge file behind.
    QFile::remove(changes);
    QCOMPARE(run.Status, status);
    QVERIFY2(run.Err.startsWith(QString(message).replace("%1", changes)), qPrintable(run.Err));
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

// Sixty faults: the first fifty lines, then how many more.
void TestCliIo::longErrorListIsCut() {
    QJsonArray maps;
    // Map numbers 300 to 359 are all out of range, one fault for each entry.
    for (int i = 0; i < 60; ++i)
        maps.append(QJsonObject{{"map", 300 + i}});
    QVERIFY(WriteFileBytes(Path("bad.json"), QJsonDocument(QJsonObject{{"maps", maps}}).toJson()));
    QProcess apply;
    StartApply(apply, "bad.json");
    const Result run = Finish(apply);
    QCOMPARE(run.Status, 1);
    const QStringList lines = run.Err.split('\n');
    QCOMPARE(lines.size(), 52); // and the empty one after the last newline
    // lines[0] to lines[49] are the first fifty faults in order, and lines[50] counts the other 60
    // − 50 = 10; with the empty string after the final newline that makes 52.
    QCOMPARE(lines[0], QString("maps[0], map: 300 is not a map number from 0 to 254"));
    QCOMPARE(lines[49], QString("maps[49], map: 349 is not a map number from 0 to 254"));
    QCOMPARE(lines[50], QString("... and 10 more"));
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

// "1 byte", a read-only file that stays read-only (as root, who may write it), and a dry run
// with nothing to do.
void TestCliIo::countsAndNothingToDo() {
    // The ROM is made read-only for all; only root can still write it, and otherwise the test
    // skips.
    QVERIFY(QFile::setPermissions(RomFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther));
    if (!QFileInfo(RomFile).isWritable())
        QSKIP("not root: a read-only file is refused");
    QVERIFY(WriteFileBytes(Path("map0.json"), RateChange(0, 30)));
    Result run = Shell("CLI apply red.gb map0.json", Dir->path());
    QCOMPARE(run.Err, QString());
    // Map 0's land rate goes from 25 to 30, one byte at BothOffset.
    QCOMPARE(run.Out, QString("Changed 1 byte in \"red.gb\"\n"));
    QCOMPARE(ReadFileBytes(RomFile)[BothOffset], char(30));
    // The file is read-only again after the save. The user bits are masked out, since QFileInfo
    // reports the current user's own access in them.
    QCOMPARE(QFileInfo(RomFile).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The rate is already 30, so the dry run finds nothing to change and says so.
    run = Shell("CLI apply red.gb map0.json --dry-run", Dir->path());
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QString("No byte would change\n"));
}

void TestCliIo::usageNamesTheProgram_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("--help") << "--help"
                            << "Usage: corvessa-cli [options] command";
    QTest::newRow("dump --help") << "dump --help"
                                 << "Usage: corvessa-cli [options] dump ROM";
    QTest::newRow("apply --help") << "apply --help"
                                  << "Usage: corvessa-cli [options] apply ROM CHANGES.json";
    QTest::newRow("chances --help") << "chances --help"
                                    << "Usage: corvessa-cli [options] chances ROM MAP";
    QTest::newRow("diff --help") << "diff --help"
                                 << "Usage: corvessa-cli [options] diff A B";
    QTest::newRow("patch --help") << "patch --help"
                                  << "Usage: corvessa-cli [options] patch command";
    QTest::newRow("patch create --help")
        << "patch create --help"
        << "Usage: corvessa-cli [options] patch create ORIGINAL EDITED OUT";
    QTest::newRow("patch apply --help") << "patch apply --help"
                                        << "Usage: corvessa-cli [options] patch apply ROM PATCH";
    QTest::newRow("patch info -h") << "patch info -h"
                                   << "Usage: corvessa-cli [options] patch info PATCH";
    QTest::newRow("randomize --help") << "randomize --help"
                                      << "Usage: corvessa-cli [options] randomize ROM";
    // --version after patch still prints the program's name and CORVESSA_VERSION.
    QTest::newRow("patch --version") << "patch --version"
                                     << "corvessa-cli " CORVESSA_VERSION;
    QTest::newRow("--version") << "--version"
                               << "corvessa-cli " CORVESSA_VERSION;
}

// Started by its build path, as the tests do: every command's help goes to standard output,
// names the program and no path, and exits 0.
void TestCliIo::usageNamesTheProgram() {
    QFETCH(QString, arguments);
    QFETCH(QString, firstLine);
    const Result run = Shell("CLI " + arguments, Dir->path());
    QCOMPARE(run.Status, 0);
    // Only the first line is compared; it names corvessa-cli, and the build path in CORVESSA_CLI
    // must appear nowhere in the output.
    QCOMPARE(run.Out.section('\n', 0, 0), firstLine);
    QCOMPARE(run.Err, QString());
    QVERIFY(!run.Out.contains(QStringLiteral(CORVESSA_CLI)));
    // A command's help goes on with its synopsis.
    const QString command = arguments.section(" -", 0, 0);
    if (command != arguments && command != "patch")
        QVERIFY2(run.Out.section('\n', 1, 1).startsWith("corvessa-cli " + command + " "),
                 qPrintable(run.Out));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCliIo)
#include "tst_cli_io.moc"
