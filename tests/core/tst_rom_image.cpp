/*
 * Qt Test cases for RomImage: loading a file into an image, detecting the game from one title
 * letter, bounded reads, writes that grow the image, and writing the image back to disk. Most
 * cases write bytes from RomBuilder or a plain QByteArray into the temporary folder the test
 * object owns, load them, and compare Data, GameName and Length. Failure cases check that a
 * CoreError carries the expected message and that the image keeps the bytes and game it held
 * before the load. initTestCase runs first and makes large blocks come straight from the system,
 * which the address-space case in tooLongOrNoMemory relies on.
 */
#include "core_error.h"
#include "rom/rom_image.h"
#include "rom_builder.h"
#include "tables/map_state.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace corvessa;

namespace {

// The process's mapped size in bytes, from /proc/self/statm (in pages).
qint64 CurrentAddressSpace() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first statm field is counted in pages and multiplied by a 4096-byte page, so "2500 …"
    // gives 10240000 bytes. An unreadable file or an empty first field gives 0.
    return statm.readLine().split(' ').value(0).toLongLong() * 4096;
}

// Loads name into an image that holds a Yellow fixture: the load must fail with message and
// leave the image as it was.
void CheckFailedLoad(const QString& name, const QString& message) {
    RomImage image;
    // The Yellow fixture is both the state before the load and the state expected after it fails.
    const QByteArray before = RomBuilder('Y').Data();
    image.SetData(before);
    try {
        image.LoadRomFile(name);
        QFAIL("the load should have failed");
    } catch (const CoreError& error) {
        QCOMPARE(error.message(), message);
    }
    // These checks run after the catch, so they show that the failed load touched neither the
    // bytes nor the detected game.
    QCOMPARE(image.Data(), before);
    QCOMPARE(image.GameName(), QString("Yellow"));
}

} // namespace

class TestRomImage : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void gameDetection_data();
    void gameDetection();
    void unrecognisedLetterKeepsEarlierGame();
    void readAtAroundTheEnd_data();
    void readAtAroundTheEnd();
    void writeAtGrowsTheImage();
    void loadAndWriteBackIsIdentical_data();
    void loadAndWriteBackIsIdentical();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void readsToTheEndNotTheSize();
    void oddFilesLoadAsTheyAre_data();
    void oddFilesLoadAsTheyAre();
    void tooLongOrNoMemory_data();
    void tooLongOrNoMemory();

  private:
    // One folder serves every row, so files such as rom.gb are overwritten from row to row and
    // removed with the test object.
    QTemporaryDir Dir;
};

// Large blocks then come from the system and go back to it when freed, so that under an
// address-space limit the space an earlier test freed is no room for a new image.
void TestRomImage::initTestCase() {
    // 1 << 20 is 1 MiB, far below the 16 MiB images loaded later.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

void TestRomImage::gameDetection_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("game");
    QTest::newRow("B is Blue") << RomBuilder('B', 0x200).Data() << "Blue";
    QTest::newRow("R is Red") << RomBuilder('R', 0x200).Data() << "Red";
    QTest::newRow("Y is Yellow") << RomBuilder('Y', 0x200).Data() << "Yellow";
    // A letter the image does not recognise, lower case included, gives an empty name because a
    // fresh image has no earlier game to keep.
    QTest::newRow("lower-case b") << RomBuilder('b', 0x200).Data() << "";
    QTest::newRow("zero") << RomBuilder('\0', 0x200).Data() << "";
    // 0x13D bytes is the shortest file that holds the title letter at index 0x13C. The next row's
    // 0x13C bytes of 'Y' have no such index, so no game is found.
    QTest::newRow("exactly long enough") << RomBuilder('Y', 0x13D).Data() << "Yellow";
    QTest::newRow("one byte short") << QByteArray(0x13C, 'Y') << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestRomImage::gameDetection() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, game);
    const QString file = Dir.filePath("rom.gb");
    QVERIFY(WriteFileBytes(file, bytes));
    RomImage image;
    image.LoadRomFile(file);
    QCOMPARE(image.GameName(), game);
    // The bytes load whole whether or not a game was recognised.
    QCOMPARE(image.Data(), bytes);
}

// Only a recognised letter replaces the game name. Unknown letters and data too short to hold a
// letter leave the earlier name in place.
void TestRomImage::unrecognisedLetterKeepsEarlierGame() {
    RomImage image;
    image.SetData(RomBuilder('Y').Data());
    image.SetData(RomBuilder('b').Data());
    QCOMPARE(image.GameName(), QString("Yellow"));
    image.SetData(QByteArray(0x100, 'R')); // too short to have a title letter
    QCOMPARE(image.GameName(), QString("Yellow"));
    image.SetData(RomBuilder('B').Data());
    QCOMPARE(image.GameName(), QString("Blue"));
}

void TestRomImage::readAtAroundTheEnd_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("copied");
    // Byte i of the 0x100-byte image holds i. The expected count is the smaller of count and the
    // bytes left, so 0xFB with 21 copies 0x100 − 0xFB = 5, and offsets outside the image copy
    // nothing.
    QTest::newRow("inside") << 0x80 << 21 << 21;
    QTest::newRow("five before the end") << 0x100 - 5 << 21 << 5;
    QTest::newRow("last byte") << 0xFF << 21 << 1;
    QTest::newRow("at the end") << 0x100 << 21 << 0;
    QTest::newRow("beyond") << 0x17FFF << 21 << 0;
    QTest::newRow("negative") << -1 << 21 << 0;
    QTest::newRow("zero count") << 0x10 << 0 << 0;
}

void TestRomImage::readAtAroundTheEnd() {
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(int, copied);
    QByteArray bytes(0x100, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    RomImage image;
    image.SetData(bytes);
    std::array<quint8, 21> dest;
    dest.fill(0xEE);
    QCOMPARE(image.ReadAt(offset, count, dest.data()), copied);
    for (int i = 0; i < 21; ++i)
        QCOMPARE(dest[i], i < copied ? quint8(offset + i) : quint8(0xEE));
}

void TestRomImage::writeAtGrowsTheImage() {
    RomImage image;
    image.SetData(QByteArray(0x100, '\x11'));
    std::array<quint8, 21> block;
    block.fill(0x7A);
    // 21 bytes at 0xFB reach 0x110, so 5 old bytes are overwritten and 16 are appended, giving a
    // length of 0x100 + 16.
    image.WriteAt(0x100 - 5, 21, block.data());
    QCOMPARE(image.Length(), 0x100 + 16);
    QCOMPARE(image.Data().right(21), QByteArray(21, '\x7A'));
    QCOMPARE(image.Data().left(0x100 - 5), QByteArray(0x100 - 5, '\x11'));
    // A zero-count write changes nothing, not even the length.
    image.WriteAt(0x10, 0, block.data());
    QCOMPARE(image.Length(), 0x100 + 16);

    const QString file = Dir.filePath("grown.gb");
    image.WriteRomFile(file);
    // The file written holds the grown image byte for byte.
    QCOMPARE(ReadFileBytes(file), image.Data());
}

void TestRomImage::loadAndWriteBackIsIdentical_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray(1, '\x52');
    QByteArray noisy = RomBuilder('R').Data();
    for (int i = 0; i < noisy.size(); ++i)
        noisy[i] = char((i * 37) ^ (i >> 3));
    QTest::newRow("64 KiB of varied bytes") << noisy;
}

void TestRomImage::loadAndWriteBackIsIdentical() {
    QFETCH(QByteArray, bytes);
    const QString in = Dir.filePath("in.gb");
    const QString out = Dir.filePath("out.gb");
    QVERIFY(WriteFileBytes(in, bytes));
    RomImage image;
    image.LoadRomFile(in);
    QCOMPARE(image.Length(), bytes.size());
    std::array<quint8, 1> dest{0x99};
    // A one-byte read returns 1 when the image holds any byte and 0 when it is empty.
    QCOMPARE(image.ReadAt(0, 1, dest.data()), bytes.isEmpty() ? 0 : 1);
    image.WriteRomFile(out);
    QCOMPARE(ReadFileBytes(out), bytes);
}

void TestRomImage::failedLoadChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString missing = Dir.filePath("missing.gb");
    // The message quotes the name as it was given. A directory also fails to open, and an empty
    // name gives empty quotes.
    QTest::newRow("missing file") << missing << QString("Unable to open file \"%1\"").arg(missing);
    QTest::newRow("directory") << Dir.path()
                               << QString("Unable to open file \"%1\"").arg(Dir.path());
    QTest::newRow("empty name") << QString() << QString("Unable to open file \"\"");
}

void TestRomImage::failedLoadChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    CheckFailedLoad(name, message);
}

// A named pipe, as process substitution gives, claims no size; a sysfs file claims a whole page
// but holds a few bytes. Either way the image is what the read gives up to its end.
void TestRomImage::readsToTheEndNotTheSize() {
    // 96 KiB: more than one read.
    const QByteArray bytes = RomBuilder('B', 0x18000).Block(0xD0DF, 25, FullSlots()).Data();
    const QString fifo = Dir.filePath("pipe");
    // A FIFO reports size 0, so only reading until end of file yields its contents.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString source = Dir.filePath("piped.gb");
    QVERIFY(WriteFileBytes(source, bytes));
    // Another process writes, as a shell would (a thread's own heap would upset later tests).
    QProcess writer;
    // The paths go in as $1 and $2 rather than into the script text, so spaces or quotes in them
    // stay intact.
    writer.start("sh", {"-c", "cat \"$1\" > \"$2\"", "sh", source, fifo});
    QVERIFY(writer.waitForStarted());
    RomImage image;
    image.LoadRomFile(fifo);
    // cat cannot finish until the load has drained the 96 KiB from the pipe, so the wait comes
    // after the load.
    QVERIFY(writer.waitForFinished());
    QCOMPARE(image.Data(), bytes);
    QCOMPARE(image.GameName(), QString("Blue"));

    const QString file = "/sys/devices/system/cpu/online";
    // The sysfs part runs only where the stated size is larger than what reading gives.
    if (QFileInfo(file).size() <= ReadFileBytes(file).size())
        QSKIP("no file here that reads shorter than its size");
    image.LoadRomFile(file);
    QCOMPARE(image.Data(), ReadFileBytes(file));
    QVERIFY(image.Length() > 0);
}

void TestRomImage::oddFilesLoadAsTheyAre_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("1 byte") << QByteArray(1, 'R');
    QByteArray noise(16 * 1024 * 1024, Qt::Uninitialized);
    // The fixed seed makes the 16 MiB of noise the same on every run. fillRange writes size / 4
    // words of 32 bits each.
    QRandomGenerator(6).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QTest::newRow("16 MiB of random data") << noise;
}

// Any file is a ROM image: it loads whole, and every map reads from it.
void TestRomImage::oddFilesLoadAsTheyAre() {
    QFETCH(QByteArray, bytes);
    const QString file = Dir.filePath("odd.gb");
    QVERIFY(WriteFileBytes(file, bytes));
    RomImage image;
    image.SetData(RomBuilder('Y').Data());
    image.LoadRomFile(file);
    QCOMPARE(image.Data(), bytes);
    const QString letterGame =
        bytes.size() > TitleLetterOffset ? GameForTitleLetter(bytes[TitleLetterOffset]) : "";
    QCOMPARE(image.GameName(), letterGame.isEmpty() ? QString("Yellow") : letterGame);
    MapState state;
    for (int map = 0; map < MapCount; ++map) {
        state.ReadMapBlocks(image, quint8(map));
        // Every map's block read gives either offset 0 or one at or above 0x8000, and any image
        // shorter than 0x8000 must give 0.
        QVERIFY(state.DataOffset == 0 || state.DataOffset >= 0x8000);
        if (bytes.size() < 0x8000)
            QCOMPARE(state.DataOffset, 0);
    }
}

// A sparse file costs no disk: past 16 MiB nothing more is read, and below it the image may
// not fit in what memory is left.
void TestRomImage::tooLongOrNoMemory_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("addressSpace"); // 0: no limit
    QTest::addColumn<QString>("message");
    const QString tooLong = "The file is longer than 16 MiB, more than any ROM image";
    // Both files are sparse. One byte over MaxRomLength is refused, and so is 3 << 30, which is 3
    // GiB.
    QTest::newRow("16 MiB and a byte") << MaxRomLength + 1 << qint64(0) << tooLong;
    QTest::newRow("past what offsets reach") << (qint64(3) << 30) << qint64(0) << tooLong;
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature) && __has_feature(address_sanitizer)
    // The sanitizer's shadow memory does not fit under an address-space limit.
#else
    QTest::newRow("address space used up")
        << MaxRomLength << (qint64(8) << 20) << QString("Out of memory");
#endif
}

void TestRomImage::tooLongOrNoMemory() {
    QFETCH(qint64, size);
    QFETCH(qint64, addressSpace);
    QFETCH(QString, message);
    const QString file = Dir.filePath("huge.gb");
    QFile huge(file);
    // Resizing a new empty file makes it sparse: the file reports the size but uses no disk.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(size));
    huge.close();
    RomImage image;
    const QByteArray before = RomBuilder('B').Data();
    image.SetData(before);
    QString seen;
    {
        rlimit saved{};
        // The saved limit is restored before any QCOMPARE can return early, so later tests never
        // run under the lowered limit.
        getrlimit(RLIMIT_AS, &saved);
        if (addressSpace) {
            rlimit lowered = saved;
            // The limit is current use plus the headroom, for example 200 MiB mapped plus 8 MiB
            // gives 208 MiB.
            lowered.rlim_cur = rlim_t(CurrentAddressSpace() + addressSpace);
            setrlimit(RLIMIT_AS, &lowered);
        }
        try {
            image.LoadRomFile(file);
        } catch (const CoreError& error) {
            seen = error.message();
        }
        setrlimit(RLIMIT_AS, &saved);
    }
    // The huge file is removed before the comparisons, because a failing QCOMPARE returns at once
    // and would leave it behind.
    QFile::remove(file);
    QCOMPARE(seen, message);
    QCOMPARE(image.Data(), before);
    QCOMPARE(image.GameName(), QString("Blue"));
}

// The tests need no QApplication object.
QTEST_APPLESS_MAIN(TestRomImage)
#include "tst_rom_image.moc"
