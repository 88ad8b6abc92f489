#include "core_error.h"
#include "rom/rom_file.h"
#include "rom_builder.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace corvessa;

Q_DECLARE_METATYPE(corvessa::RomFile::Lock)

// A ROM file as every program of ours opens, locks and writes it back.
class TestRomFile : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void savesAndKeepsWhatIsOnDisk();
    void changedOnDiskIsNotOverwritten();
    void standardInputIsReadButNotWrittenBack();
    void lockIsHeldUntilTheEnd();
    void writeWithoutTheLockTakesItWithoutWaiting_data();
    void writeWithoutTheLockTakesItWithoutWaiting();
    void overwriteIsAskedUnderTheLock_data();
    void overwriteIsAskedUnderTheLock();
    void saveAsGoesOnWithTheNewFile_data();
    void saveAsGoesOnWithTheNewFile();
    void sameFile();
    void failuresNameFileAndReason_data();
    void failuresNameFileAndReason();

  private:
    QStringList Entries() const {
        return QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    static RomImage Edited(const RomImage& image, char rate) {
        RomImage edited = image;
        const quint8 byte = quint8(rate);
        edited.WriteAt(0xD0DF, 1, &byte);
        return edited;
    }

    std::unique_ptr<QTemporaryDir> Dir;
    QString Name;
    QByteArray Original;
    int SavedInput = -1;
    const QString Before = QDir::currentPath();
};

void TestRomFile::init() {
    Dir = std::make_unique<QTemporaryDir>();
    Name = Dir->filePath("red.gb");
    Original = RomBuilder('R', 0x10000).Block(0xD0DF, 25, FullSlots()).Data();
    QVERIFY(WriteFileBytes(Name, Original));
}

void TestRomFile::cleanup() {
    QDir::setCurrent(Before);
    if (SavedInput >= 0) {
        ::dup2(SavedInput, 0);
        ::close(SavedInput);
        SavedInput = -1;
    }
}

// Each save is checked against the bytes the last one wrote, not those first read.
void TestRomFile::savesAndKeepsWhatIsOnDisk() {
    RomFile rom(Name);
    QCOMPARE(rom.BytesOnDisk(), Original);
    QCOMPARE(rom.Image().GameName(), QString("Red"));
    const RomImage first = Edited(rom.Image(), 30);
    rom.Save(first);
    QCOMPARE(ReadFileBytes(Name), first.Data());
    QCOMPARE(rom.BytesOnDisk(), first.Data());
    const RomImage second = Edited(first, 31);
    rom.Save(second);
    QCOMPARE(ReadFileBytes(Name), second.Data());
    QCOMPARE(Entries(), QStringList{"red.gb"});
}

// Another program's change stays until the user chooses to overwrite it.
void TestRomFile::changedOnDiskIsNotOverwritten() {
    RomFile rom(Name);
    QByteArray meanwhile = Original;
    meanwhile[0xD240] = char(11);
    QVERIFY(WriteFileBytes(Name, meanwhile));
    const RomImage edited = Edited(rom.Image(), 30);
    QVERIFY_THROWS_EXCEPTION(FileChangedError, rom.Save(edited));
    QCOMPARE(ReadFileBytes(Name), meanwhile);
    QCOMPARE(rom.BytesOnDisk(), Original);
    rom.Overwrite(edited);
    QCOMPARE(ReadFileBytes(Name), edited.Data());
    // What is on disk now is the overwrite, so the next save goes through.
    rom.Save(Edited(edited, 31));
    QCOMPARE(ReadFileBytes(Name)[0xD0DF], char(31));
    QCOMPARE(Entries(), QStringList{"red.gb"});
}

// "-" reads standard input; a save of it, or a lock for one, writes no file named "-".
void TestRomFile::standardInputIsReadButNotWrittenBack() {
    QVERIFY(QDir::setCurrent(Dir->path()));
    const int input = ::open(QFile::encodeName(Name).constData(), O_RDONLY);
    QVERIFY(input >= 0);
    SavedInput = ::dup(0);
    QVERIFY(::dup2(input, 0) == 0);
    ::close(input);
    // In the one form the command line prints, "path: message (reason)".
    const auto refusal = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const CoreError& e) {
            return QStringLiteral("%1: %2 (%3)").arg(e.FileName(), e.message(), e.Reason());
        }
        return QString();
    };
    const QString refused = "standard input: Unable to write the image back (it was read from "
                            "standard input, which has no file to write to)";
    // A lock for a write back is refused before a byte is read: the input is still there.
    QCOMPARE(refusal([] { RomFile("-", RomFile::Lock::Held); }), refused);
    RomFile rom(QStringLiteral("-"));
    QVERIFY(rom.FromStandardInput());
    QCOMPARE(rom.BytesOnDisk(), Original);
    const RomImage edited = Edited(rom.Image(), 30);
    QCOMPARE(refusal([&] { rom.Save(edited); }), refused);
    QCOMPARE(refusal([&] { rom.Overwrite(edited); }), refused);
    QCOMPARE(rom.BytesOnDisk(), Original);
    QCOMPARE(Entries(), QStringList{"red.gb"});
    QCOMPARE(ReadFileBytes(Name), Original);
}

// Beside the file, from before the read to the end; a reader alone takes none.
void TestRomFile::lockIsHeldUntilTheEnd() {
    QLockFile other(Name + ".lock");
    {
        const RomFile reader(Name);
        QVERIFY(other.tryLock(0));
        other.unlock();
    }
    {
        RomFile writer(Name, RomFile::Lock::Held);
        QVERIFY(!other.tryLock(0));
        writer.Save(Edited(writer.Image(), 30));
        QVERIFY(!other.tryLock(0));
    }
    QVERIFY(other.tryLock(0));
    other.unlock();
    QCOMPARE(Entries(), QStringList{"red.gb"});
}

namespace {

enum class Write { Save, Overwrite, SaveAsking, SaveAs };

} // namespace

Q_DECLARE_METATYPE(Write)

void TestRomFile::writeWithoutTheLockTakesItWithoutWaiting_data() {
    QTest::addColumn<Write>("write");
    QTest::newRow("Save") << Write::Save;
    QTest::newRow("Overwrite") << Write::Overwrite;
    QTest::newRow("Save, asking") << Write::SaveAsking;
    QTest::newRow("Save As over another file") << Write::SaveAs;
}

// A file read without its lock, as the window reads, takes it for each write alone: while
// another holds it, the write is refused at once and writes nothing.
void TestRomFile::writeWithoutTheLockTakesItWithoutWaiting() {
    QFETCH(Write, write);
    const QString target = write == Write::SaveAs ? Dir->filePath("copy.gb") : Name;
    if (write == Write::SaveAs)
        QVERIFY(WriteFileBytes(target, Original));
    RomFile rom(Name);
    const RomImage edited = Edited(rom.Image(), 30);
    const auto run = [&] {
        switch (write) {
        case Write::Save:
            return rom.Save(edited);
        case Write::Overwrite:
            return rom.Overwrite(edited);
        case Write::SaveAsking:
            QVERIFY(rom.Save(edited, [] { return false; }));
            return;
        case Write::SaveAs:
            return rom.SaveAs(target, edited);
        }
    };
    {
        QLockFile other(target + ".lock");
        QVERIFY(other.tryLock(0));
        try {
            run();
            QFAIL("written under another's lock");
        } catch (const FileLockedError& error) {
            QCOMPARE(error.FileName(), target);
            QCOMPARE(error.message(), QString("Locked by process %1 (lock file \"%2\")")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(target + ".lock"));
        }
        QCOMPARE(ReadFileBytes(target), Original);
        QCOMPARE(rom.FileName(), Name);
        QCOMPARE(rom.BytesOnDisk(), Original);
    }
    run();
    QCOMPARE(ReadFileBytes(target), edited.Data());
    QCOMPARE(rom.FileName(), target);
    QCOMPARE(Entries(),
             write == Write::SaveAs ? QStringList({"copy.gb", "red.gb"}) : QStringList{"red.gb"});
}

void TestRomFile::overwriteIsAskedUnderTheLock_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Overwrite") << true;
    QTest::newRow("keep the other change") << false;
}

// From the check to the rename, the question included, no other writer comes between.
void TestRomFile::overwriteIsAskedUnderTheLock() {
    QFETCH(bool, overwrite);
    RomFile rom(Name);
    QByteArray meanwhile = Original;
    meanwhile[0xD240] = char(11);
    QVERIFY(WriteFileBytes(Name, meanwhile));
    const RomImage edited = Edited(rom.Image(), 30);
    QLockFile other(Name + ".lock");
    bool lockedWhileAsked = false;
    QCOMPARE(rom.Save(edited,
                      [&] {
                          lockedWhileAsked = !other.tryLock(0);
                          return overwrite;
                      }),
             overwrite);
    QVERIFY(lockedWhileAsked);
    QCOMPARE(ReadFileBytes(Name), overwrite ? edited.Data() : meanwhile);
    QCOMPARE(rom.BytesOnDisk(), overwrite ? edited.Data() : Original);
    QVERIFY(other.tryLock(0));
    other.unlock();
    QCOMPARE(Entries(), QStringList{"red.gb"});
}

void TestRomFile::saveAsGoesOnWithTheNewFile_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<RomFile::Lock>("lock");
    QTest::newRow("new file") << false << RomFile::Lock::None;
    QTest::newRow("new file, locked") << false << RomFile::Lock::Held;
    QTest::newRow("over another file") << true << RomFile::Lock::None;
    QTest::newRow("over another file, locked") << true << RomFile::Lock::Held;
}

// The copy is written whole, the original stays, and the next save checks the copy.
void TestRomFile::saveAsGoesOnWithTheNewFile() {
    QFETCH(bool, existing);
    QFETCH(RomFile::Lock, lock);
    const QString copy = Dir->filePath("copy.gb");
    if (existing)
        QVERIFY(WriteFileBytes(copy, QByteArray(0x9000, 'x')));
    QLockFile oldLock(Name + ".lock");
    QLockFile newLock(copy + ".lock");
    {
        RomFile rom(Name, lock);
        const RomImage edited = Edited(rom.Image(), 30);
        rom.SaveAs(copy, edited);
        QCOMPARE(rom.FileName(), copy);
        QCOMPARE(rom.BytesOnDisk(), edited.Data());
        QCOMPARE(ReadFileBytes(copy), edited.Data());
        QCOMPARE(ReadFileBytes(Name), Original);
        // The lock went with the file.
        QVERIFY(oldLock.tryLock(0));
        oldLock.unlock();
        QCOMPARE(newLock.tryLock(0), lock == RomFile::Lock::None);
        newLock.unlock();

        QByteArray meanwhile = edited.Data();
        meanwhile[0xD240] = char(11);
        QVERIFY(WriteFileBytes(copy, meanwhile));
        QVERIFY_THROWS_EXCEPTION(FileChangedError, rom.Save(Edited(edited, 31)));
        QCOMPARE(ReadFileBytes(copy), meanwhile);
        QCOMPARE(ReadFileBytes(Name), Original);
    }
    QCOMPARE(Entries(), QStringList({"copy.gb", "red.gb"}));
}

void TestRomFile::sameFile() {
    const QString link = Dir->filePath("link.gb");
    QVERIFY(QFile::link(Name, link));
    QVERIFY(RomFile::IsSameFile(Name, Name));
    QVERIFY(RomFile::IsSameFile(link, Name));
    QVERIFY(RomFile::IsSameFile(Dir->filePath("./red.gb"), Name));
    QVERIFY(!RomFile::IsSameFile(Dir->filePath("copy.gb"), Name));
    // Two names of files that are not there are two files.
    QVERIFY(!RomFile::IsSameFile(Dir->filePath("a.gb"), Dir->filePath("b.gb")));
    QVERIFY(RomFile::IsSameFile(Dir->filePath("a.gb"), Dir->filePath("a.gb")));
}

void TestRomFile::failuresNameFileAndReason_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.gb"
                             << "No such file or directory";
    QTest::newRow("a folder") << "."
                              << "Is a directory";
    QTest::newRow("empty name") << ""
                                << "empty file name";
}

void TestRomFile::failuresNameFileAndReason() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString fileName = name.isEmpty() ? name : Dir->filePath(name);
    for (const RomFile::Lock lock : {RomFile::Lock::None, RomFile::Lock::Held}) {
        try {
            RomFile rom(fileName, lock);
            QFAIL("opened");
        } catch (const CoreError& e) {
            QCOMPARE(e.message(), QString("Unable to open file \"%1\"").arg(fileName));
            QCOMPARE(e.FileName(), fileName);
            QCOMPARE(e.Reason(), reason);
        }
    }
    QCOMPARE(Entries(), QStringList{"red.gb"});
}

QTEST_GUILESS_MAIN(TestRomFile)
#include "tst_rom_file.moc"
