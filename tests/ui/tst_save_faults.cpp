// Every way File > Save can fail: the error box, the file as it was, nothing left beside it,
// the edit still in the window; and once the fault is gone, the next Save writes it.
#include "file_size_limit.h"
#include "species/species_table.h"
#include "tmpfs_mount.h"
#include "window_driver.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>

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

enum class Fault { FileSize, SmallDisk, ReadOnlyDisk, MissingFolder, Directory, Deleted };

// Mounts folder's tmpfs again read-only; false, with why, where that is not allowed.
bool MakeReadOnly(const QString& folder, QString& why) {
    if (::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                nullptr) == 0)
        return true;
    why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool MakeWritable(const QString& folder) {
    return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT, nullptr) ==
           0;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestSaveFaults : public QObject {
    Q_OBJECT
  private slots:
    void failedSaveLosesNothing_data();
    void failedSaveLosesNothing();
    void saveAsOntoFullDiskSaysWhy();
};

void TestSaveFaults::failedSaveLosesNothing_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("message"); // empty: the save succeeds
    // Each with the system's reason, as the command line gives it.
    const QString writeError = "Stream write error (File too large)";
    const int size = int(Fixture().Data().size());
    QTest::newRow("full disk, 0 bytes") << Fault::FileSize << 0 << writeError;
    QTest::newRow("full disk, 1 byte") << Fault::FileSize << 1 << writeError;
    QTest::newRow("full disk, half the file") << Fault::FileSize << size / 2 << writeError;
    QTest::newRow("full disk, all but one byte") << Fault::FileSize << size - 1 << writeError;
    QTest::newRow("really full disk")
        << Fault::SmallDisk << 0 << "Stream write error (No space left on device)";
    const QString cannotCreate = "Unable to create file \"%1\"";
    QTest::newRow("read-only file system")
        << Fault::ReadOnlyDisk << 0 << cannotCreate + " (Read-only file system)";
    QTest::newRow("missing folder")
        << Fault::MissingFolder << 0 << cannotCreate + " (the folder \"%2\" does not exist)";
    QTest::newRow("a directory in its place")
        << Fault::Directory << 0 << cannotCreate + " (Is a directory)";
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
    if (fault == Fault::SmallDisk || fault == Fault::ReadOnlyDisk) {
        // The ROM and half a copy; read-only, room for all
        disk.emplace(folder, original.size() * (fault == Fault::SmallDisk ? 3 : 6) / 2);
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

    QString why;
    if (fault == Fault::ReadOnlyDisk && !MakeReadOnly(folder, why))
        QSKIP(qPrintable("cannot mount a tmpfs read-only here: " + why));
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
    QCOMPARE(error.value_or("no box"),
             message.contains("%1") ? QString(message).replace("%2", folder).arg(rom) : message);
    QCOMPARE(Entries(folder), before);
    if (fault == Fault::FileSize || fault == Fault::SmallDisk)
        QCOMPARE(ReadFileBytes(rom), original);
    // Save's commit stays, the edit is still unsaved.
    QCOMPARE(window.Document().Rom().Data(), Edited());
    QVERIFY(window.Document().IsModified());

    // The fault goes away: the next Save writes the edit.
    if (fault == Fault::ReadOnlyDisk)
        QVERIFY(MakeWritable(folder));
    else
        disk.reset();
    if (fault == Fault::MissingFolder)
        QVERIFY(QDir().mkdir(folder));
    if (fault == Fault::Directory)
        QVERIFY(QDir().rmdir(rom));
    QCOMPARE(Save(window).value_or("no box"), "no box");
    QCOMPARE(ReadFileBytes(rom), Edited());
    QCOMPARE(Entries(folder), QStringList{"fixture.gb"});
    QVERIFY(!window.Document().IsModified());
}

// Save As onto a disk without room for the copy: the error box says why, and the window
// still edits the file it opened, the edit unsaved. (Qt's dialog itself takes no name in a
// folder that cannot be written.)
void TestSaveFaults::saveAsOntoFullDiskSaysWhy() {
    QTemporaryDir outer;
    const QString folder = outer.filePath("disk");
    QVERIFY(QDir().mkdir(folder));
    TmpfsMount disk(folder, Fixture().Data().size() / 2);
    if (!disk.Mounted())
        QSKIP(qPrintable("cannot mount a tmpfs here: " + disk.Error()));
    const QString rom = WriteRom(outer, Fixture(), "fixture.gb");
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OpenRomFile(rom);
    PickAndEditSlot0(window);
    const QString copy = folder + "/copy.gb";
    ModalAnswers answers;
    BoxSeen error;
    answers.Then([&copy](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QApplication::setActiveWindow(modal);
        edit->setFocus();
        edit->setText(copy);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    answers.Box(QMessageBox::Ok, &error);
    Control<QAction>(window, "SaveAsAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(error.Text, "Stream write error (No space left on device)");
    QCOMPARE(window.Document().RomFileName(), rom);
    QVERIFY(window.Document().HasUnsavedSteps());
    QCOMPARE(Entries(folder), QStringList());
}

QTEST_MAIN(TestSaveFaults)
#include "tst_save_faults.moc"
