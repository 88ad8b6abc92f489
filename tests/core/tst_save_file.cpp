/*
 * Qt Test cases for RomImage::WriteRomFile on Linux. Before each test, init gives a fresh
 * temporary folder holding a 0x10000-byte Red fixture that the test loads and usually edits at
 * 0xD0E0. Failure cases cause failed saves through a file size limit, a small tmpfs, names that
 * cannot be created, a file changed on disk, and an immutable folder. They then check that the
 * file on disk, the folder's entries and the edited image are all as they were. Success cases
 * check that a save replaces a deleted file, keeps mode bits, and writes through a symbolic link,
 * always leaving rom.gb as the only entry.
 */
#include "core_error.h"
#include "file_size_limit.h"
#include "immutable_folder.h"
#include "rom/rom_image.h"
#include "rom_builder.h"
#include "tmpfs_mount.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace corvessa;

// Every way a save can fail must leave the file, its folder and the image as they were.
class TestSaveFile : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void fullDisk_data();
    void fullDisk();
    void reallyFullDisk();
    void cannotCreate_data();
    void cannotCreate();
    void deletedFileIsCreatedAnew();
    void changedFileIsNotOverwritten_data();
    void changedFileIsNotOverwritten();
    void keepsModeBits_data();
    void keepsModeBits();
    void folderThatCannotBeWritten();
    void writesThroughASymbolicLink();

  private:
    // Hidden entries are listed too, so a leftover temporary copy with a dotted name still shows
    // up in the before-and-after comparisons.
    QStringList Entries() const {
        return QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    std::unique_ptr<QTemporaryDir> Dir;
    QString RomFile;
    QByteArray Original;
};

void TestSaveFile::init() {
    // A new folder for each test and row means no leftover file from one case can affect another.
    Dir = std::make_unique<QTemporaryDir>();
    RomFile = Dir->filePath("rom.gb");
    Original = RomBuilder('R', 0x10000).Block(0xD0DF, 25, FullSlots()).Data();
    QVERIFY(WriteFileBytes(RomFile, Original));
}

void TestSaveFile::fullDisk_data() {
    QTest::addColumn<int>("limit");
    // Every limit, from 0 to one byte short of the 0x10000-byte file, is too small for a full
    // copy, so each save must fail partway.
    QTest::newRow("0 bytes") << 0;
    QTest::newRow("1 byte") << 1;
    QTest::newRow("half the file") << 0x8000;
    QTest::newRow("all but one byte") << 0xFFFF;
}

void TestSaveFile::fullDisk() {
    QFETCH(int, limit);
    RomImage image;
    image.LoadRomFile(RomFile);
    const quint8 edit = 0x42;
    image.WriteAt(0xD0E0, 1, &edit);
    const QByteArray edited = image.Data();
    const QStringList before = Entries();
    try {
        FileSizeLimit full(limit);
        image.WriteRomFile(RomFile);
        QFAIL("the save should have failed");
    } catch (const CoreError& error) {
        QCOMPARE(error.message(), QString("Stream write error"));
    }
    // The file keeps its original bytes, no new entry remains, and the image still holds its
    // unsaved edit.
    QCOMPARE(ReadFileBytes(RomFile), Original);
    QCOMPARE(Entries(), before);
    QCOMPARE(image.Data(), edited);
}

// A disk with room for the ROM and half a copy: the save's temporary file fills it up.
void TestSaveFile::reallyFullDisk() {
    const QString mountPoint = Dir->filePath("disk");
    QVERIFY(QDir().mkdir(mountPoint));
    // The tmpfs holds 0x10000 + 0x8000 bytes. Once the ROM is on it, less than a whole copy fits,
    // as the next check makes sure.
    TmpfsMount disk(mountPoint, Original.size() + Original.size() / 2);
    if (!disk.Mounted())
        QSKIP(qPrintable("cannot mount a tmpfs here: " + disk.Error()));
    const QString file = mountPoint + "/rom.gb";
    QVERIFY(WriteFileBytes(file, Original));
    QVERIFY(QStorageInfo(mountPoint).bytesAvailable() < Original.size());
    RomImage image;
    image.LoadRomFile(file);
    const quint8 edit = 0x42;
    image.WriteAt(0xD0E0, 1, &edit);
    const QByteArray edited = image.Data();
    try {
        image.WriteRomFile(file);
        QFAIL("the save should have failed");
    } catch (const CoreError& error) {
        QCOMPARE(error.message(), QString("Stream write error"));
    }
    QCOMPARE(ReadFileBytes(file), Original);
    // Only rom.gb remains, so the partial temporary copy was removed after the failure.
    QCOMPARE(QDir(mountPoint).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"rom.gb"});
    QCOMPARE(image.Data(), edited);
}

void TestSaveFile::cannotCreate_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing folder") << "missing/rom.gb";
    QTest::newRow("a directory") << "folder";
    QTest::newRow("empty name") << "";
}

void TestSaveFile::cannotCreate() {
    QFETCH(QString, name);
    // "folder" exists so that the directory row names something that is not a file.
    QVERIFY(QDir(Dir->path()).mkdir("folder"));
    // An empty name is passed on as it is, not resolved inside the folder.
    const QString target = name.isEmpty() ? name : Dir->filePath(name);
    RomImage image;
    image.LoadRomFile(RomFile);
    const QStringList before = Entries();
    try {
        image.WriteRomFile(target);
        QFAIL("the save should have failed");
    } catch (const CoreError& error) {
        QCOMPARE(error.message(), QString("Unable to create file \"%1\"").arg(target));
    }
    QCOMPARE(Entries(), before);
    QCOMPARE(ReadFileBytes(RomFile), Original);
    QCOMPARE(image.Data(), Original);
}

void TestSaveFile::deletedFileIsCreatedAnew() {
    RomImage image;
    image.LoadRomFile(RomFile);
    QVERIFY(QFile::remove(RomFile));
    image.WriteRomFile(RomFile);
    QCOMPARE(ReadFileBytes(RomFile), Original);
    // The save creates the file again and leaves no other entry.
    QCOMPARE(Entries(), QStringList{"rom.gb"});
}

// What another program may have done to the file between the load and the save.
void TestSaveFile::changedFileIsNotOverwritten_data() {
    // QByteArray() is null while QByteArray("") is empty but not null, so the "emptied" row writes
    // a zero-length file while the "deleted" row removes it.
    QTest::addColumn<QByteArray>("onDisk"); // null: the file was deleted
    QTest::addColumn<bool>("refused");
    QByteArray otherByte = Original;
    otherByte[0xD0E5] = '\x99';
    QTest::newRow("another byte changed") << otherByte << true;
    QTest::newRow("one byte longer") << Original + '\0' << true;
    QTest::newRow("one byte shorter") << Original.chopped(1) << true;
    QTest::newRow("emptied") << QByteArray("") << true;
    // Identical bytes rewritten count as unchanged, because the file is compared with the bytes
    // passed as loaded, not by its time or identity.
    QTest::newRow("rewritten with the same bytes") << Original << false;
    QTest::newRow("deleted") << QByteArray() << false;
}

void TestSaveFile::changedFileIsNotOverwritten() {
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, refused);
    RomImage image;
    image.LoadRomFile(RomFile);
    const QByteArray loaded = image.Data();
    const quint8 edit = 0x42;
    image.WriteAt(0xD0E0, 1, &edit);
    if (onDisk.isNull())
        QVERIFY(QFile::remove(RomFile));
    else
        QVERIFY(WriteFileBytes(RomFile, onDisk));
    try {
        // The second argument is the content read at load time. The save is refused with
        // FileChangedError when the file on disk differs from it, and a missing file is simply
        // written.
        image.WriteRomFile(RomFile, loaded);
        QVERIFY2(!refused, "the save should have been refused");
        QCOMPARE(ReadFileBytes(RomFile), image.Data());
    } catch (const FileChangedError& error) {
        QVERIFY2(refused, qPrintable(error.message()));
        QCOMPARE(error.message(),
                 QString("The file has changed on disk since it was read; it was not written"));
        QCOMPARE(error.FileName(), RomFile);
        // A refused save leaves whatever the other program put on disk.
        QCOMPARE(ReadFileBytes(RomFile), onDisk);
    }
    QCOMPARE(Entries(), QStringList{"rom.gb"});
}

void TestSaveFile::keepsModeBits_data() {
    QTest::addColumn<uint>("mode");
    QTest::newRow("read-only for all") << 0444u;
    QTest::newRow("owner only") << 0600u;
    QTest::newRow("group may read") << 0640u;
    // 02755 includes the set-group-id bit, which the 07777 mask below keeps in the comparison.
    QTest::newRow("executable, set-group-id") << 02755u;
}

void TestSaveFile::keepsModeBits() {
    QFETCH(uint, mode);
    const QByteArray name = QFile::encodeName(RomFile);
    QCOMPARE(::chmod(name.constData(), mode), 0);
    RomImage image;
    image.LoadRomFile(RomFile);
    const quint8 edit = 0x42;
    image.WriteAt(0xD0E0, 1, &edit);
    // Without root, a 0444 file cannot be opened for writing, so that row is skipped.
    if (!QFileInfo(RomFile).isWritable())
        QSKIP("not root: a read-only file is refused before any write");
    image.WriteRomFile(RomFile);
    QCOMPARE(ReadFileBytes(RomFile), image.Data());
    struct stat saved {};
    QCOMPARE(::stat(name.constData(), &saved), 0);
    QCOMPARE(uint(saved.st_mode & 07777), mode);
}

// The copy is made beside the file: a folder that takes no new file is the reason, even though
// the file itself could be written.
void TestSaveFile::folderThatCannotBeWritten() {
    const ImmutableFolder locked(Dir->path());
    if (!locked.Set())
        QSKIP("cannot make a folder immutable here (needs root and a file system that can)");
    // The file itself stays writable, so the failure below can come only from the folder refusing
    // a new file.
    QVERIFY(QFileInfo(RomFile).isWritable());
    RomImage image;
    image.LoadRomFile(RomFile);
    const quint8 edit = 0x42;
    image.WriteAt(0xD0E0, 1, &edit);
    try {
        image.WriteRomFile(RomFile);
        QFAIL("the save should have failed");
    } catch (const CoreError& error) {
        QCOMPARE(error.message(), QString("Unable to create file \"%1\"").arg(RomFile));
        // Reason names the folder that would not take the copy, followed by the system's own text.
        QVERIFY2(error.Reason().startsWith(
                     QString("cannot create a file in the folder \"%1\": ").arg(Dir->path())),
                 qPrintable(error.Reason()));
    }
    QCOMPARE(ReadFileBytes(RomFile), Original);
    QCOMPARE(Entries(), QStringList{"rom.gb"});
}

void TestSaveFile::writesThroughASymbolicLink() {
    const QString link = Dir->filePath("link.gb");
    QVERIFY(QFile::link(RomFile, link));
    RomImage image;
    image.LoadRomFile(link);
    const quint8 edit = 0x07;
    image.WriteAt(0x10, 1, &edit);
    image.WriteRomFile(link);
    // After the save the link is still a link and the target holds the edit, so the save replaced
    // the file behind the link rather than the link.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadFileBytes(RomFile), image.Data());
}

QTEST_APPLESS_MAIN(TestSaveFile)
#include "tst_save_file.moc"
