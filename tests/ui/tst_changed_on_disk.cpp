// A ROM that another program changed after it was opened: every way that writes it asks first,
// only Overwrite replaces it, and Reload reads it again instead; a file touched with the same
// bytes, or deleted, is written without a question.
#include "species/species_table.h"
#include "window_driver.h"

#include <QAction>
#include <QDateTime>
#include <QDir>

using namespace corvessa;

namespace {

enum Map : int { EditedMap = 12, OtherMap = 13 };
constexpr qint32 EditedOffset = 0xE400;
constexpr qint32 OtherOffset = 0xD100;
// A byte outside every table, as an emulator or a patcher might change.
constexpr qint32 ChangedByOthers = 0x4000;

const QString OverwriteText =
    QStringLiteral("The file has changed on disk since it was opened. Overwrite it?");

// Map 12 points at the table the test edits and map 13 at a second table that a map change moves
// to. The game letter lets the test build the second file, other.gb, which only Open reaches.
RomBuilder Fixture(char game = 'R') {
    RomBuilder rom(game);
    rom.Pointer(EditedMap, EditedOffset).Block(EditedOffset, 10, FullSlots());
    rom.Pointer(OtherMap, OtherOffset).Block(OtherOffset, 20, FullSlots());
    return rom;
}

QByteArray WithEdit(const QByteArray& bytes) {
    return WithMewInSlot0(bytes, EditedOffset);
}

// Takes the bytes by value and changes the one byte at ChangedByOthers, away from EditedOffset.
// That way the test can tell from the file whose bytes won: the edit's, the other program's, or
// both.
QByteArray ChangedByAnother(QByteArray bytes) {
    bytes[ChangedByOthers] = char(0x5A);
    return bytes;
}

// Writes the same bytes again, an hour later by the clock: touched, not changed.
bool Touch(const QString& fileName, const QByteArray& bytes) {
    // The modification time moves an hour ahead while the content stays the same. The test expects
    // no question here, so a change of time alone must not count as a change.
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                            QFileDevice::FileModificationTime);
}

// Disk says what happens to the file after it is opened; Answer::None marks rows where no
// overwrite box is expected.
enum class Disk { Changed, Touched, Deleted };
enum class Answer { None, Overwrite, Reload, Cancel, Esc, Enter };

// The box closes inside the answering callback, so what it showed is copied here and compared
// after the way returns.
struct OverwriteBox {
    bool Shown = false;
    QString Title;
    QString Text;
    QStringList Buttons;
    QString Default;
    QString Escape;
};

// Answers the overwrite box as the user would, noting what it showed.
ModalAnswers::Answer AnswerOverwrite(Answer answer, OverwriteBox* seen) {
    // Everything is recorded before a button is pressed, since pressing one closes the box. The
    // button texts are sorted so the platform's button order does not matter.
    return [answer, seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, modal->metaObject()->className());
        seen->Shown = true;
        seen->Title = box->windowTitle();
        seen->Text = box->text();
        for (QAbstractButton* button : box->buttons())
            seen->Buttons << button->text();
        seen->Buttons.sort();
        seen->Default = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen->Escape = box->escapeButton() ? box->escapeButton()->text() : QString();
        // Overwrite and Reload are found by their text, Cancel by its standard button. Esc and
        // Enter go through the keyboard, so they test the escape and default buttons, both
        // expected to be Cancel.
        switch (answer) {
        case Answer::Overwrite:
        case Answer::Reload:
            for (QAbstractButton* button : box->buttons())
                if (button->text() ==
                    QLatin1String(answer == Answer::Overwrite ? "Overwrite" : "Reload"))
                    button->click();
            break;
        case Answer::Cancel:
            box->button(QMessageBox::Cancel)->click();
            break;
        case Answer::Esc:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Answer::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Answer::None:
            break;
        }
    };
}

// Queued last, so any modal beyond those expected fails the test; a Pending() of 1 afterwards
// means only this one was left unused.
void Unexpected(QWidget* modal) {
    QFAIL(qPrintable(
        QStringLiteral("an unexpected %1 came: %2")
            .arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle())));
}

} // namespace

Q_DECLARE_METATYPE(Disk)
Q_DECLARE_METATYPE(Answer)

class TestChangedOnDisk : public QObject {
    Q_OBJECT
  private slots:
    void everyWayThatWrites_data();
    void everyWayThatWrites();
    void theLastWriteIsWhatCounts();
};

// Four ways, each with five answers to a changed file plus a touched and a deleted row, make 28
// rows; the map-change row makes 29.
void TestChangedOnDisk::everyWayThatWrites_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<Disk>("disk");
    QTest::addColumn<Answer>("answer");
    const std::pair<const char*, Way> ways[] = {{"Save", Way::Save},
                                                {"Yes at Exit", Way::Exit},
                                                {"Yes at the close box", Way::CloseBox},
                                                {"Yes at Open", Way::Open}};
    const std::pair<const char*, Answer> answers[] = {{"Overwrite", Answer::Overwrite},
                                                      {"Reload", Answer::Reload},
                                                      {"Cancel", Answer::Cancel},
                                                      {"Esc", Answer::Esc},
                                                      {"Enter", Answer::Enter}};
    for (const auto& [wayName, way] : ways) {
        for (const auto& [answerName, answer] : answers)
            QTest::addRow("%s, changed, %s", wayName, answerName) << way << Disk::Changed << answer;
        QTest::addRow("%s, touched", wayName) << way << Disk::Touched << Answer::None;
        QTest::addRow("%s, deleted", wayName) << way << Disk::Deleted << Answer::None;
    }
    // Yes at a map change puts the edit into the image and writes no file.
    QTest::newRow("Yes at a map change, changed")
        << Way::MapChange << Disk::Changed << Answer::None;
}

void TestChangedOnDisk::everyWayThatWrites() {
    QFETCH(Way, way);
    QFETCH(Disk, disk);
    QFETCH(Answer, answer);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, EditedMap);
    EditSlot0(window);
    const QString other = WriteRom(editor.Folder, Fixture('B'), "other.gb");

    const QByteArray theirs = ChangedByAnother(editor.Original);
    switch (disk) {
    case Disk::Changed:
        QVERIFY(WriteFileBytes(editor.Rom, theirs));
        break;
    case Disk::Touched:
        QVERIFY(Touch(editor.Rom, editor.Original));
        break;
    case Disk::Deleted:
        QVERIFY(QFile::remove(editor.Rom));
        break;
    }

    // Worked case: Save with a changed file and Esc gives asks true, written false and reloaded
    // false, so the file must still hold theirs. A touched or deleted file gives asks false and
    // written true.
    const bool asks = disk == Disk::Changed && way != Way::MapChange;
    const bool written = way != Way::MapChange && (!asks || answer == Answer::Overwrite);
    // Reload drops the edits for what the other program wrote, and the way goes no further.
    const bool reloaded = asks && answer == Answer::Reload;
    ModalAnswers answers;
    // Every way except Save first shows the "Save changes?" box, answered Yes here; the overwrite
    // box, if any, comes after it.
    if (way != Way::Save)
        answers.Box(QMessageBox::Yes);
    OverwriteBox box;
    if (asks)
        answers.Then(AnswerOverwrite(answer, &box));
    // Open shows its file dialog only once the write has gone through; a cancelled write must stop
    // before it.
    if (way == Way::Open && written)
        answers.Dialog(other);
    answers.Then(Unexpected);
    TakeWay(window, way, OtherMap);
    // Only Unexpected may remain queued: every box that was expected came, and no other one did.
    QCOMPARE(answers.Pending(), 1);

    QCOMPARE(box.Shown, asks);
    if (asks) {
        QCOMPARE(box.Title, "Corvessa");
        QCOMPARE(box.Text, OverwriteText);
        QCOMPARE(box.Buttons, QStringList({"Cancel", "Overwrite", "Reload"}));
        QCOMPARE(box.Default, "Cancel");
        QCOMPARE(box.Escape, "Cancel");
    }
    const QByteArray edited = WithEdit(editor.Original);
    if (written)
        QCOMPARE(ReadFileBytes(editor.Rom), edited);
    else if (disk == Disk::Changed)
        QCOMPARE(ReadFileBytes(editor.Rom), theirs);
    // Only the two ROMs may be in the folder, hidden files included, so the write must leave no
    // backup or temporary file behind.
    QCOMPARE(QDir(editor.Folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"fixture.gb", "other.gb"}));

    // Kept: the edit stays in the window, which stays open, and Open stops before its dialog.
    const bool goesOn = way == Way::MapChange || written;
    // Unsaved means the edit is still pending in the document. For example, Exit with Cancel gives
    // written false and reloaded false, so unsaved is true, goesOn is false, and the window stays
    // visible.
    const bool unsaved = !written && !reloaded;
    switch (way) {
    case Way::Save:
        QCOMPARE(window.Document().IsModified(), unsaved);
        break;
    case Way::MapChange:
        QCOMPARE(window.Document().Rom().Data(), edited);
        QCOMPARE(window.Document().CurrentMap().DataOffset, OtherOffset);
        break;
    case Way::Exit:
    case Way::CloseBox:
        QCOMPARE(window.isVisible(), !goesOn);
        QCOMPARE(window.Document().IsModified(), unsaved);
        break;
    case Way::Open:
        QCOMPARE(window.Document().RomFileName(), goesOn ? other : editor.Rom);
        // Open moved on to other.gb only when the write happened; otherwise the first file stays
        // loaded with its edit still pending.
        QCOMPARE(window.Document().IsModified(), !goesOn && unsaved);
        break;
    }
    // Reload replaces the image with theirs, clears the undo steps and stays on map 12, whose
    // first slot no longer shows the edited Mew.
    if (reloaded) {
        QCOMPARE(window.Document().Rom().Data(), theirs);
        QVERIFY(!window.Document().HasUnsavedSteps());
        QCOMPARE(window.Document().CurrentMap().DataOffset, EditedOffset);
        QVERIFY(SheetUi(window, "Land").PkmnBox->item(0)->text() != "Mew");
    } else if (!goesOn) {
        QCOMPARE(SheetUi(window, "Land").PkmnBox->item(0)->text(), "Mew");
    }
}

void TestChangedOnDisk::theLastWriteIsWhatCounts() {
    // After Overwrite the file holds our bytes: the next Save asks nothing, until another
    // program changes them again.
    Editor editor(Fixture());
    PickMap(editor.Window, EditedMap);
    EditSlot0(editor.Window);
    QVERIFY(WriteFileBytes(editor.Rom, ChangedByAnother(editor.Original)));
    auto* save = Control<QAction>(editor.Window, "SaveAction");
    // QuestionAnswers counts the overwrite questions; Overwrite(true) accepts them.
    QuestionAnswers answers(editor.Window);
    answers.Overwrite(true);
    save->trigger();
    QCOMPARE(answers.OverwriteAsked, 1);
    // The file now holds what the last Save wrote, so this Save finds no change and asks nothing;
    // the count stays at 1.
    save->trigger();
    QCOMPARE(answers.OverwriteAsked, 1);
    QCOMPARE(ReadFileBytes(editor.Rom), WithEdit(editor.Original));

    const QByteArray theirs = ChangedByAnother(WithEdit(editor.Original));
    QVERIFY(WriteFileBytes(editor.Rom, theirs));
    // This time the question is declined, so the file keeps the other program's bytes and no
    // question is left unanswered.
    answers.Overwrite(false);
    save->trigger();
    QCOMPARE(answers.OverwriteAsked, 2);
    QCOMPARE(answers.Unanswered, 0);
    QCOMPARE(ReadFileBytes(editor.Rom), theirs);
}

QTEST_MAIN(TestChangedOnDisk)
#include "tst_changed_on_disk.moc"
