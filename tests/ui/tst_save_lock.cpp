// The window's save and a command-line write of the same file take turns through the file's
// lock, each in its own process: while a command holds it, Save writes nothing and keeps the
// edits; while a save holds it, the command waits and then reads the saved file anew.
#include "cli_run.h"
#include "lock_holder.h"
#include "window_driver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <sys/stat.h>

using namespace cli_run;

namespace {

enum Map : int { EditedMap = 12, OtherMap = 13 };
constexpr qint32 EditedOffset = 0xE400;
constexpr qint32 OtherOffset = 0xD100;
constexpr int OtherRate = 20;
// A byte outside every table, as an emulator or a patcher might change.
constexpr qint32 ChangedByOthers = 0x4000;

const QString OverwriteText =
    QStringLiteral("The file has changed on disk since it was opened. Overwrite it?");

RomBuilder Fixture() {
    RomBuilder rom('R');
    rom.Pointer(EditedMap, EditedOffset).Block(EditedOffset, 10, FullSlots());
    rom.Pointer(OtherMap, OtherOffset).Block(OtherOffset, quint8(OtherRate), FullSlots());
    return rom;
}

QByteArray WithEdit(const QByteArray& bytes) {
    return WithMewInSlot0(bytes, EditedOffset);
}

QByteArray WithOtherRate(QByteArray bytes, int rate) {
    bytes[OtherOffset] = char(rate);
    return bytes;
}

// An apply's changes file: one rate of the other map.
QByteArray OtherRateChange(int rate) {
    const QJsonObject entry{{"map", int(OtherMap)}, {"land", QJsonObject{{"rate", rate}}}};
    return QJsonDocument(QJsonObject{{"maps", QJsonArray{entry}}}).toJson();
}

QString LockNameOf(const QString& rom) {
    return QFileInfo(rom).canonicalFilePath() + QStringLiteral(".lock");
}

void Unexpected(QWidget* modal) {
    QFAIL(qPrintable(
        QStringLiteral("an unexpected %1 came: %2")
            .arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle())));
}

// Types fileName into the Save As dialog and answers Yes to its question about replacing it.
ModalAnswers::Answer SaveOver(const QString& fileName) {
    return [fileName](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, modal->metaObject()->className());
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QApplication::setActiveWindow(dialog);
        edit->setFocus();
        edit->setText(fileName);
        ModalAnswers nested;
        nested.Box(QMessageBox::Yes);
        nested.Then(Unexpected);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(nested.Pending(), 1);
    };
}

// Presses the button named text in the next message box, noting the box's text.
ModalAnswers::Answer Press(const QString& text, QString* shown,
                           const std::function<void()>& first = {}) {
    return [text, shown, first](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, modal->metaObject()->className());
        *shown = box->text();
        if (first)
            first();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text)
                return button->click();
        QFAIL(qPrintable("no button " + text));
    };
}

QStringList Entries(const QTemporaryDir& folder) {
    return QDir(folder.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

class TestSaveLock : public QObject {
    Q_OBJECT
  private slots:
    void saveWhileACommandWritesKeepsTheEdits_data();
    void saveWhileACommandWritesKeepsTheEdits();
    void commandWaitsForTheWindowsSave();
};

void TestSaveLock::saveWhileACommandWritesKeepsTheEdits_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<int>("commandRate"); // what the command makes the other map's rate
    QTest::newRow("Save, the command changes nothing") << false << OtherRate;
    QTest::newRow("Save, the command changes a rate") << false << OtherRate + 1;
    QTest::newRow("Save As over the file the command writes") << true << OtherRate;
}

void TestSaveLock::saveWhileACommandWritesKeepsTheEdits() {
    QFETCH(bool, saveAs);
    QFETCH(int, commandRate);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, EditedMap);
    EditSlot0(window);
    const QString target = saveAs ? WriteRom(editor.Folder, Fixture(), "other.gb") : editor.Rom;
    // Save As answers its dialog before anything else.
    const auto answersFor = [saveAs, &target] {
        auto answers = std::make_unique<ModalAnswers>();
        if (saveAs)
            answers->Then(SaveOver(target));
        return answers;
    };
    QAction* save = Control<QAction>(window, saveAs ? "SaveAsAction" : "SaveAction");

    // apply holds the lock from its read on, here while it waits for its changes from a FIFO.
    const QString fifo = editor.Folder.filePath("changes.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QProcess apply;
    apply.start(QStringLiteral(CORVESSA_CLI), {"apply", target, fifo});
    QVERIFY(apply.waitForStarted());
    QVERIFY(WaitForHolder(LockNameOf(target), apply.processId()));
    {
        const auto answers = answersFor();
        BoxSeen refusal;
        answers->Box(QMessageBox::Ok, &refusal);
        answers->Then(Unexpected);
        save->trigger();
        QCOMPARE(answers->Pending(), 1);
        QCOMPARE(refusal.Text, QString("Another program is writing \"%1\". Save again when it "
                                       "has finished.")
                                   .arg(target));
    }
    QCOMPARE(ReadFileBytes(target), editor.Original);
    QVERIFY(window.Document().IsModified());
    QVERIFY(window.Document().HasUnsavedSteps());
    QCOMPARE(window.Document().RomFileName(), editor.Rom);
    QCOMPARE(SheetUi(window, "Land").PkmnBox->item(0)->text(), "Mew");

    // The command reads its changes, writes what they change, and lets the lock go.
    QVERIFY(WriteFileBytes(fifo, OtherRateChange(commandRate)));
    const Result run = Finish(apply);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    const QByteArray theirs = WithOtherRate(editor.Original, commandRate);
    QCOMPARE(ReadFileBytes(target), theirs);

    // Saved again, the edit is written; over the command's change only when the user says so.
    const bool changed = commandRate != OtherRate;
    const auto answers = answersFor();
    QString asked;
    if (changed)
        answers->Then(Press("Cancel", &asked));
    answers->Then(Unexpected);
    save->trigger();
    QCOMPARE(answers->Pending(), 1);
    QCOMPARE(asked, changed ? OverwriteText : QString());
    QCOMPARE(ReadFileBytes(target), changed ? theirs : WithEdit(editor.Original));
    QCOMPARE(window.Document().HasUnsavedSteps(), changed);
    QCOMPARE(window.Document().RomFileName(), target);
    QStringList files{"changes.fifo", "fixture.gb"};
    if (saveAs)
        files << "other.gb";
    QCOMPARE(Entries(editor.Folder), files);
}

// While the save asks whether to overwrite another change, it holds the lock: an apply started
// then waits, and once the save has written, reads the file anew, so both edits land.
void TestSaveLock::commandWaitsForTheWindowsSave() {
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, EditedMap);
    EditSlot0(window);
    QByteArray changedByOthers = editor.Original;
    changedByOthers[ChangedByOthers] = char(0x5A);
    QVERIFY(WriteFileBytes(editor.Rom, changedByOthers));
    const QString changes = editor.Folder.filePath("changes.json");
    QVERIFY(WriteFileBytes(changes, OtherRateChange(OtherRate + 1)));

    QProcess apply;
    bool waited = false;
    QString asked;
    ModalAnswers answers;
    answers.Then(Press("Overwrite", &asked, [&] {
        apply.start(QStringLiteral(CORVESSA_CLI), {"apply", editor.Rom, changes});
        waited = apply.waitForStarted() && !apply.waitForFinished(1500);
    }));
    answers.Then(Unexpected);
    Control<QAction>(window, "SaveAction")->trigger();
    QCOMPARE(answers.Pending(), 1);
    QCOMPARE(asked, OverwriteText);
    QVERIFY2(waited, "apply did not wait for the save");

    const Result run = Finish(apply);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QCOMPARE(ReadFileBytes(editor.Rom), WithOtherRate(WithEdit(editor.Original), OtherRate + 1));
    QVERIFY(!window.Document().HasUnsavedSteps());
    QCOMPARE(Entries(editor.Folder), QStringList({"changes.json", "fixture.gb"}));
}

QTEST_MAIN(TestSaveLock)
#include "tst_save_lock.moc"
