// Every way File > Save can fail: the error box, the file as it was, nothing left beside it,
// the edit still in the window; and once the fault is gone, the next Save writes it.
#include "file_size_limit.h"
#include "species/species_table.h"
#include "tmpfs_mount.h"
#include "window_driver.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <optional>

using namespace corvessa;

namespace {

constexpr int EditedMap = 12;
constexpr qint32 EditedOffset = 0xE400;

RomBuilder Fixture() {
    RomBuilder rom('R');
    rom.Pointer(EditedMap, EditedOffset).Block(EditedOffset, 10, FullSlots());
    return rom;
}

// The fixture with slot 0 of the edited map as a level-100 Mew.
QByteArray Edited() {
    QByteArray bytes = Fixture().Data();
    bytes[EditedOffset + 1] = char(100);
    bytes[EditedOffset + 2] = char(SpeciesIds[151]);
    return bytes;
}

void PickAndEditSlot0(TCorvessa& window) {
    PickMap(window, EditedMap);
    EditSlot0(window);
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// File > Save; returns the error box's text, or nothing when no box came.
std::optional<QString> Save(TCorvessa& window, std::optional<rlim_t> fileSizeLimit = {}) {
    ModalAnswers answers;
    BoxSeen error;
    answers.Box(QMessageBox::Ok, &error);
    {
        std::optional<FileSizeLimit> full;
        if (fileSizeLimit)
            full.emplace(*fileSizeLimit);
        Control<QAction>(window, "SaveAction")->trigger();
    }
    if (!error.Shown)
        return std::nullopt;
    if (error.Title != QLatin1String("Corvessa"))
        return QStringLiteral("a box titled ") + error.Title;
    return error.Text;
}

enum class Fault { FileSize, SmallDisk, MissingFolder, Directory, Deleted };

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestSaveFaults : public QObject {
    Q_OBJECT
  private slots:
    void failedSaveLosesNothing_data();
    void failedSaveLosesNothing();
};

void TestSaveFaults::failedSaveLosesNothing_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("message"); // empty: the save succeeds
    const QString writeError = "Stream write error";
    const int size = int(Fixture().Data().size());
    QTest::newRow("full disk, 0 bytes") << Fault::FileSize << 0 << writeError;
    QTest::newRow("full disk, 1 byte") << Fault::FileSize << 1 << writeError;
    QTest::newRow("full disk, half the file") << Fault::FileSize << size / 2 << writeError;
    QTest::newRow("full disk, all but one byte") << Fault::FileSize << size - 1 << writeError;
    QTest::newRow("really full disk") << Fault::SmallDisk << 0 << writeError;
    const QString cannotCreate = "Unable to create file \"%1\"";
    QTest::newRow("missing folder") << Fault::MissingFolder << 0 << cannotCreate;
    QTest::newRow("a directory in its place") << Fault::Directory << 0 << cannotCreate;
    QTest::newRow("deleted after the load") << Fault::Deleted << 0 << QString();
}

void TestSaveFaults::failedSaveLosesNothing() {
    QFETCH(Fault, fault);
    QFETCH(int, limit);
    QFETCH(QString, message);
    const QByteArray original = Fixture().Data();
    QTemporaryDir outer;
    const QString folder = outer.filePath("roms");
    QVERIFY(QDir().mkdir(folder));
    std::optional<TmpfsMount> disk;
    if (fault == Fault::SmallDisk) {
        disk.emplace(folder, original.size() * 3 / 2); // the ROM and half a copy
        if (!disk->Mounted())
            QSKIP(qPrintable("cannot mount a tmpfs here: " + disk->Error()));
    }
    const QString rom = folder + "/fixture.gb";
    QVERIFY(WriteFileBytes(rom, original));
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OpenRomFile(rom);
    PickAndEditSlot0(window);
    QVERIFY(window.Document().IsModified());

    if (fault == Fault::MissingFolder)
        QVERIFY(QDir(folder).removeRecursively());
    if (fault == Fault::Directory || fault == Fault::Deleted)
        QVERIFY(QFile::remove(rom));
    if (fault == Fault::Directory)
        QVERIFY(QDir().mkdir(rom));
    const QStringList before = Entries(folder);

    const std::optional<QString> error =
        Save(window, fault == Fault::FileSize ? std::optional(rlim_t(limit)) : std::nullopt);
    if (message.isEmpty()) {
        QCOMPARE(error, std::nullopt);
        QCOMPARE(ReadFileBytes(rom), Edited());
        QCOMPARE(Entries(folder), QStringList{"fixture.gb"});
        QVERIFY(!window.Document().IsModified());
        return;
    }
    QCOMPARE(error, message.contains("%1") ? message.arg(rom) : message);
    QCOMPARE(Entries(folder), before);
    if (fault == Fault::FileSize || fault == Fault::SmallDisk)
        QCOMPARE(ReadFileBytes(rom), original);
    // Save's commit stays, the edit is still unsaved.
    QCOMPARE(window.Document().Rom().Data(), Edited());
    QVERIFY(window.Document().IsModified());

    // The fault goes away: the next Save writes the edit.
    disk.reset();
    if (fault == Fault::MissingFolder)
        QVERIFY(QDir().mkdir(folder));
    if (fault == Fault::Directory)
        QVERIFY(QDir().rmdir(rom));
    QCOMPARE(Save(window), std::nullopt);
    QCOMPARE(ReadFileBytes(rom), Edited());
    QCOMPARE(Entries(folder), QStringList{"fixture.gb"});
    QVERIFY(!window.Document().IsModified());
}

QTEST_MAIN(TestSaveFaults)
#include "tst_save_faults.moc"
