/*
 * Tests where the command-line tool writes its outputs. Each command runs through Shell in a fresh
 * temporary folder that init fills with red.gb, a copy differing in its last byte, a change list,
 * a one-byte IPS patch, a subfolder, a symbolic link and two hard links to red.gb. Outputs that
 * name an input or another output must fail with status 1 and leave the folder as Snapshot saw it.
 * FIFOs and linked character devices must be written through and stay what they are, and directory
 * or socket outputs must fail with status 2. Every test also checks that red.gb still holds its
 * bytes.
 */
#include "cartridge_fixture.h"
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace cartridge_fixture;
using namespace cli_run;

namespace {

// Each entry of a folder, and what it is: the inode and the bytes of a file, the target of a
// symbolic link, so that any write, replacement or new file shows.
std::map<QString, QString> Snapshot(const QString& folder) {
    std::map<QString, QString> entries;
    // Hidden and System bring in dot files and special files such as FIFOs and sockets, so they
    // are compared too.
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // lstat rather than stat, so a symbolic link's own inode is taken. A file replaced by
        // another with the same bytes still shows through its new inode.
        struct stat status {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &status);
        QString what = QString::number(status.st_ino) + QLatin1Char(' ');
        if (info.isSymLink())
            what += info.symLinkTarget();
        else if (info.isFile())
            what += QString::fromLatin1(ReadFileBytes(info.filePath()).toHex());
        // Keyed by name, so an added or removed entry also changes the map.
        entries[info.fileName()] = what;
    }
    return entries;
}

// stat follows symbolic links, so a link to a device counts as one. It is false when the name does
// not exist.
bool IsCharacterDevice(const QString& fileName) {
    struct stat status {};
    return ::stat(QFile::encodeName(fileName).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

// An IPS patch that sets one byte.
const QByteArray OneBytePatch =
    QByteArray("PATCH") + QByteArray::fromHex("0002000001") + '*' + QByteArray("EOF");

} // namespace

// Where the commands write: never over one of their inputs or another of their outputs,
// through a device or a FIFO, and never over what is not a regular file.
class TestCliOutputs : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void outputThatNamesAnotherFileIsRefused_data();
    void outputThatNamesAnotherFileIsRefused();
    void fifoOutputIsWrittenThrough_data();
    void fifoOutputIsWrittenThrough();
    void deviceOutputIsWrittenThrough_data();
    void deviceOutputIsWrittenThrough();
    void outputThatIsNoFileIsRefused_data();
    void outputThatIsNoFileIsRefused();

  private:
    QString Path(const QString& name) const { return Dir->filePath(name); }
    // Replaced in each init, so every test row starts in its own empty folder; the previous
    // QTemporaryDir removes its folder when destroyed.
    std::unique_ptr<QTemporaryDir> Dir;
    QByteArray Rom;
};

void TestCliOutputs::init() {
    Dir = std::make_unique<QTemporaryDir>();
    // Kept so that each test can check red.gb is unchanged afterwards.
    Rom = MakeCartridge('R').Rom.Data();
    QVERIFY(WriteFileBytes(Path("red.gb"), Rom));
    QVERIFY(WriteFileBytes(Path("edited.gb"), Rom.left(Rom.size() - 1) + '!'));
    QVERIFY(WriteFileBytes(Path("changes.json"), R"({"maps": []})"));
    QVERIFY(WriteFileBytes(Path("one.ips"), OneBytePatch));
    QVERIFY(QDir(Dir->path()).mkdir("sub"));
    // The relative target resolves against the folder the link lies in.
    QVERIFY(QFile::link("red.gb", Path("sym.gb")));
    // Hard links share red.gb's inode, so a write through hard.gb or hard.ips would change red.gb.
    QVERIFY(::link(QFile::encodeName(Path("red.gb")).constData(),
                   QFile::encodeName(Path("hard.gb")).constData()) == 0);
    QVERIFY(::link(QFile::encodeName(Path("red.gb")).constData(),
                   QFile::encodeName(Path("hard.ips")).constData()) == 0);
}

// Compared as files, whatever the spelling: a hard link, a symbolic link, "./", a folder and
// "..", and a name that does not exist yet given twice.
void TestCliOutputs::outputThatNamesAnotherFileIsRefused_data() {
    QTest::addColumn<QString>("command");
    // Ends with a space, so each row appends its own options.
    const QString randomize = "CLI randomize red.gb --seed 1 ";
    QTest::newRow("log is ROM") << randomize + "-o out.gb --log red.gb";
    QTest::newRow("log is ./ROM") << randomize + "-o out.gb --log ./red.gb";
    QTest::newRow("log is ROM in place") << randomize + "--in-place --log red.gb";
    QTest::newRow("log is a hard link to ROM") << randomize + "-o out.gb --log hard.gb";
    QTest::newRow("log is a symlink to ROM") << randomize + "--in-place --log sym.gb";
    // out.gb does not exist yet, so the two names must be matched as paths, with no inode to
    // compare.
    QTest::newRow("log is OUT, not made yet") << randomize + "-o out.gb --log out.gb";
    QTest::newRow("log is OUT by another path") << randomize + "-o out.gb --log sub/../out.gb";
    QTest::newRow("log is an existing OUT") << randomize + "-o edited.gb --log ./edited.gb";
    QTest::newRow("OUT is a hard link to ROM") << randomize + "-o hard.gb";
    QTest::newRow("patch create over ORIGINAL's hard link")
        << "CLI patch create red.gb edited.gb hard.gb --format ips";
    QTest::newRow("patch create over EDITED's symlink")
        << "CLI patch create edited.gb red.gb sym.gb --format bps";
    QTest::newRow("patch apply OUT is a hard link to ROM")
        << "CLI patch apply red.gb one.ips -o hard.gb";
    QTest::newRow("patch apply OUT is PATCH by another path")
        << "CLI patch apply red.gb one.ips -o sub/../one.ips";
    QTest::newRow("apply --patch over ROM's hard link")
        << "CLI apply red.gb changes.json --patch hard.ips";
}

void TestCliOutputs::outputThatNamesAnotherFileIsRefused() {
    QFETCH(QString, command);
    const auto before = Snapshot(Dir->path());
    const Result run = Shell(command, Dir->path());
    // Status 1 means the command line was refused before anything ran.
    QCOMPARE(run.Status, 1); // bad usage
    QVERIFY2(run.Err.contains("the output would replace an input") ||
                 run.Err.contains("two outputs would be one file"),
             qPrintable(run.Err));
    QVERIFY2(run.Out.isEmpty(), qPrintable(run.Out));
    // Inodes and bytes are equal, so no file was written, replaced or created.
    QVERIFY(Snapshot(Dir->path()) == before);
}

// The ROM and the log, through a FIFO to the reader at its other end, which stays a FIFO.
void TestCliOutputs::fifoOutputIsWrittenThrough_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("starts");
    QTest::newRow("-o") << "CLI randomize red.gb --seed 1 -o out.fifo" << QByteArray();
    QTest::newRow("--log") << "CLI randomize red.gb --seed 1 -o out.gb --log out.fifo"
                           << QByteArray();
    QTest::newRow("patch create") << "CLI patch create red.gb edited.gb out.fifo --format ips"
                                  << QByteArray("PATCH");
}

void TestCliOutputs::fifoOutputIsWrittenThrough() {
    QFETCH(QString, command);
    QFETCH(QByteArray, starts);
    const QByteArray fifo = QFile::encodeName(Path("out.fifo"));
    if (::mkfifo(fifo.constData(), 0644) != 0)
        QSKIP("The system makes no FIFO here");
    // The reader's end, and a writer of the test's own, held open through the run: the program
    // can open the FIFO at once, and the reader sees the end only once the program is done.
    const int readEnd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(readEnd >= 0);
    // A write-only open of a FIFO blocks until a reader exists. The read end, opened first without
    // blocking, lets this open return at once.
    const int heldWriter = ::open(fifo.constData(), O_WRONLY);
    QVERIFY(heldWriter >= 0);
    // Clears O_NONBLOCK, so the reader's reads wait for data instead of failing while the FIFO is
    // empty.
    QVERIFY(::fcntl(readEnd, F_SETFL, 0) == 0);
    QByteArray read;
    // Reads on its own thread, so the FIFO drains while the program writes and a write larger than
    // the pipe's buffer does not stall it.
    std::thread reader([&] {
        char buffer[1 << 16];
        ssize_t got = 0;
        while ((got = ::read(readEnd, buffer, sizeof buffer)) > 0)
            read.append(buffer, got);
    });
    const Result run = Shell(command, Dir->path());
    ::close(heldWriter);
    reader.join();
    ::close(readEnd);
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    QVERIFY(!read.isEmpty());
    QVERIFY(read.startsWith(starts));
    // Only a ROM sent to the FIFO has a known size, the same as the input's.
    if (command.contains("-o out.fifo"))
        QCOMPARE(read.size(), Rom.size());
    struct stat status {};
    // The FIFO must still be a FIFO, not replaced by a regular file.
    QVERIFY(::lstat(fifo.constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
}

// Symbolic links to the system's devices: /dev/null takes every byte, /dev/full none, and
// each stays the device it is.
void TestCliOutputs::deviceOutputIsWrittenThrough_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("status");
    QTest::newRow("-o /dev/null") << "/dev/null"
                                  << "CLI randomize red.gb --seed 1 -o dev.gb" << 0;
    QTest::newRow("--log /dev/null") << "/dev/null"
                                     << "CLI randomize red.gb --seed 1 -o out.gb --log dev.gb" << 0;
    QTest::newRow("-o /dev/full") << "/dev/full"
                                  << "CLI randomize red.gb --seed 1 -o dev.gb" << 2;
    QTest::newRow("patch apply -o /dev/full") << "/dev/full"
                                              << "CLI patch apply red.gb one.ips -o dev.gb" << 2;
}

void TestCliOutputs::deviceOutputIsWrittenThrough() {
    QFETCH(QString, device);
    QFETCH(QString, command);
    QFETCH(int, status);
    if (!IsCharacterDevice(device))
        QSKIP("The system has no such character device");
    // The program is given a symbolic link, not the device's own path.
    QVERIFY(QFile::link(device, Path("dev.gb")));
    const Result run = Shell(command, Dir->path());
    // Writing to /dev/full fails with ENOSPC, which the program must report with status 2.
    QVERIFY2(run.Status == status, qPrintable(run.Err));
    if (status == 0)
        QVERIFY2(run.Err.isEmpty(), qPrintable(run.Err));
    else
        QVERIFY2(run.Err.contains("Stream write error") &&
                     run.Err.contains("No space left on device"),
                 qPrintable(run.Err));
    // The device is still a character device, and the link still points to it.
    QVERIFY(IsCharacterDevice(device));
    QCOMPARE(QFileInfo(Path("dev.gb")).symLinkTarget(), device);
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
}

// Neither a directory nor a socket is written or replaced.
void TestCliOutputs::outputThatIsNoFileIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reason");
    QTest::newRow("-o directory") << "directory"
                                  << "CLI randomize red.gb --seed 1 -o thing"
                                  << "Is a directory";
    QTest::newRow("--log directory") << "directory"
                                     << "CLI randomize red.gb --seed 1 -o out.gb --log thing"
                                     << "Is a directory";
    QTest::newRow("-o socket") << "socket"
                               << "CLI randomize red.gb --seed 1 -o thing"
                               << "it is a socket, which is never replaced";
    QTest::newRow("patch create socket") << "socket"
                                         << "CLI patch create red.gb edited.gb thing --format ips"
                                         << "it is a socket, which is never replaced";
}

void TestCliOutputs::outputThatIsNoFileIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QFETCH(QString, reason);
    const QByteArray thing = QFile::encodeName(Path("thing"));
    // A socket is made only for socket rows; -1 otherwise, so the close after the run is skipped.
    const int server = kind == "socket" ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
    if (kind == "directory") {
        QVERIFY(QDir(Dir->path()).mkdir("thing"));
    } else {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must hold the path and a terminating zero. The address is zero-filled, so
        // copying size bytes leaves that zero in place.
        if (server < 0 || size_t(thing.size()) >= sizeof address.sun_path)
            QSKIP("The system makes no socket here");
        std::memcpy(address.sun_path, thing.constData(), size_t(thing.size()));
        // bind creates the socket file at the path the command is given.
        if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            QSKIP("The system makes no socket here");
    }
    const Result run = Shell(command, Dir->path());
    if (server >= 0)
        ::close(server);
    // Status 2 here means the output failed, unlike status 1 for a refused command line.
    QCOMPARE(run.Status, 2);
    QVERIFY2(run.Err.contains(reason), qPrintable(run.Err));
    struct stat status {};
    // The socket file or directory must still exist and keep its kind.
    QVERIFY(::lstat(thing.constData(), &status) == 0);
    QVERIFY(kind == "directory" ? S_ISDIR(status.st_mode) : S_ISSOCK(status.st_mode));
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
}

// Runs the slots under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestCliOutputs)
#include "tst_cli_outputs.moc"
