// File > Save As and File > Reload through the real menu, dialog and boxes, and the open file
// in the title bar.
#include "edit_fixture.h"
#include "species/species_table.h"
#include "window_driver.h"

#include <QDir>
#include <QWindow>

using namespace corvessa;
using edit_fixture::Fixture;
using edit_fixture::Route1;
using edit_fixture::Route2;

namespace {

// Offset of Route1's land table in the edit_fixture image. Its first byte is what the rate slider
// shows, as reload checks.
constexpr qint32 Route1Land = 0xE400;

// Every edit here comes from EditSlot0 on Route1, so this gives the bytes a correct save writes.
QByteArray WithEdit(const QByteArray& bytes) {
    return WithMewInSlot0(bytes, Route1Land);
}

// A byte outside every table, as an emulator or a patcher might change.
QByteArray ChangedByAnother(QByteArray bytes) {
    // Tests write this to disk as another program's change, which Save must notice.
    bytes[0x4000] = char(0x5A);
    return bytes;
}

// Queued last, it fails the test if any modal comes beyond the expected ones. While it stays
// unused Pending counts it, which is why many tests expect 1.
void Unexpected(QWidget* modal) {
    QFAIL(qPrintable(
        QStringLiteral("an unexpected %1 came: %2")
            .arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle())));
}

// Types fileName into the Save As dialog's name field, which the user's typing is in, and
// presses Return; an empty name keeps the one the dialog offers. The dialog's own question
// comes while the answer runs, so an answerer of its own answers it with reply.
ModalAnswers::Answer SaveDialog(const QString& fileName, QString* offered = nullptr,
                                QMessageBox::StandardButton reply = QMessageBox::NoButton,
                                BoxSeen* question = nullptr) {
    // The name check makes sure this is the program's Save As dialog and not another file dialog.
    return [fileName, offered, reply, question](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, modal->metaObject()->className());
        QCOMPARE(dialog->objectName(), "SaveRomDialog1");
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The dialog must be active and the field focused for the Return key to reach it as the
        // user's key would.
        QApplication::setActiveWindow(dialog);
        edit->setFocus();
        // Read before anything is typed, so it holds the name the dialog proposes.
        if (offered)
            *offered = edit->text();
        if (!fileName.isEmpty())
            edit->setText(fileName);
        // Return runs the dialog's own modal step, where the outer answers cannot reach the
        // question it raises, so nested answers it. Pending 1 afterwards means the reply, if any,
        // was used and nothing else came.
        ModalAnswers nested;
        if (reply != QMessageBox::NoButton)
            nested.Box(reply, question);
        nested.Then(Unexpected);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(nested.Pending(), 1);
    };
}

// What the window manager shows: Qt's title with its modified mark put in.
QString ShownTitle(const TCorvessa& window) {
    // windowTitle() keeps the [*] placeholder. The platform window's title has it replaced by *
    // when modified and dropped otherwise.
    return window.windowHandle()->title();
}

// Presses the button named text in the next message box.
ModalAnswers::Answer Press(const QString& text, QStringList* buttons = nullptr) {
    // Every button text is gathered and sorted so a test can compare the whole set, and the
    // failure message lists them when none matches.
    return [text, buttons](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, modal->metaObject()->className());
        QStringList seen;
        QAbstractButton* pressed = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            seen << button->text();
            if (button->text() == text)
                pressed = button;
        }
        seen.sort();
        if (buttons)
            *buttons = seen;
        QVERIFY2(pressed, qPrintable(seen.join(", ")));
        pressed->click();
    };
}

} // namespace

// Lets addColumn and QFETCH carry StandardButton values.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestFileMenu : public QObject {
    Q_OBJECT
  private slots:
    void titleFollowsTheFileAndItsEdits();
    void saveAs_data();
    void saveAs();
    void saveAsGoesOnEditingTheNewFile();
    void saveAsOfTheOpenFileChecksTheDisk();
    void saveAsThatFailsKeepsTheOpenFile();
    void reload_data();
    void reload();
    void reloadAtTheChangedOnDiskQuestion();
};

// Follows the title from no file through open, edit, undo, redo, Yes at a map change, Save and
// Save As.
void TestFileMenu::titleFollowsTheFileAndItsEdits() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, Fixture(), "red.gb");
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), "Corvessa");
    QCOMPARE(ShownTitle(window), "Corvessa");

    ModalAnswers answers;
    answers.Dialog(rom);
    Control<QAction>(window, "OpenAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(window.windowFilePath(), rom);
    // The [*] after the file name is where Qt puts the modified mark.
    QCOMPARE(window.windowTitle(), QStringLiteral("red.gb[*] \u2014 Corvessa"));
    QVERIFY(!window.isWindowModified());
    QCOMPARE(ShownTitle(window), QStringLiteral("red.gb \u2014 Corvessa"));

    const QString modified = QStringLiteral("red.gb* \u2014 Corvessa");
    PickMap(window, Route1);
    EditSlot0(window);
    QVERIFY(window.isWindowModified());
    QCOMPARE(ShownTitle(window), modified);
    // Undoing the only edit returns to the saved state, so the mark goes; Redo brings it back.
    Control<QAction>(window, "UndoAction")->trigger();
    QVERIFY(!window.isWindowModified());
    Control<QAction>(window, "RedoAction")->trigger();
    QVERIFY(window.isWindowModified());
    // Yes at a map change keeps the edit in the image only: still unsaved.
    answers.Box(QMessageBox::Yes);
    PickMap(window, Route2);
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(ShownTitle(window), modified);
    Control<QAction>(window, "SaveAction")->trigger();
    QVERIFY(!window.isWindowModified());
    QCOMPARE(ShownTitle(window), QStringLiteral("red.gb \u2014 Corvessa"));

    // Save As names the new file.
    const QString copy = folder.filePath("copy.gbc");
    answers.Then(SaveDialog(copy));
    Control<QAction>(window, "SaveAsAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(window.windowFilePath(), copy);
    QCOMPARE(ShownTitle(window), QStringLiteral("copy.gbc \u2014 Corvessa"));
}

// In typed, "-" marks the cancelled row, where nothing is typed, and an empty string presses
// Return on the offered name.
void TestFileMenu::saveAs_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("there");                        // a file of that name is there
    QTest::addColumn<QMessageBox::StandardButton>("reply"); // to the dialog's question, if any
    QTest::addColumn<QString>("written");                   // the file saved, if any

    QTest::newRow("new file") << "copy.gb" << false << QMessageBox::NoButton << "copy.gb";
    QTest::newRow("typed without an ending")
        << "copy" << false << QMessageBox::NoButton << "copy.gb";
    QTest::newRow("another file, replaced") << "other.gb" << true << QMessageBox::Yes << "other.gb";
    QTest::newRow("another file, kept") << "other.gb" << true << QMessageBox::No << "";
    // The open file's own name raises no replace question, so no reply is queued.
    QTest::newRow("the open file's name") << "red.gb" << true << QMessageBox::NoButton << "red.gb";
    QTest::newRow("the open file's own, as chosen")
        << "" << true << QMessageBox::NoButton << "red.gb";
    QTest::newRow("cancelled") << "-" << false << QMessageBox::NoButton << "";
}

void TestFileMenu::saveAs() {
    QFETCH(QString, typed);
    QFETCH(bool, there);
    QFETCH(QMessageBox::StandardButton, reply);
    QFETCH(QString, written);
    Editor editor(Fixture(), "red.gb");
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    EditSlot0(window);
    // Content unlike any image, so a file Save As must not touch can be told apart afterwards.
    const QByteArray others(0x9000, 'x');
    // The existing file is written only for another name; the open file is already there.
    if (there && typed != "red.gb" && !typed.isEmpty())
        QVERIFY(WriteFileBytes(editor.Folder.filePath(typed), others));

    ModalAnswers answers;
    BoxSeen question;
    // Starts at the expected value so that the cancelled row, whose answer reads nothing, passes
    // the check on offered.
    QString offered = "red.gb";
    if (typed == "-") {
        answers.Dialog(QString());
    } else {
        // The dialog opens on the open file, in its folder: Enter alone chooses it.
        answers.Then(SaveDialog(typed, &offered, reply, &question));
    }
    answers.Then(Unexpected);
    Control<QAction>(window, "SaveAsAction")->trigger();
    QCOMPARE(answers.Pending(), 1);

    QCOMPARE(offered, "red.gb");
    if (reply != QMessageBox::NoButton) {
        QCOMPARE(question.Text, typed + " already exists.\nDo you want to replace it?");
        QCOMPARE(question.Default, QMessageBox::No);
    }
    const QByteArray edited = WithEdit(editor.Original);
    // The folder must hold red.gb, the saved file if any, and a kept other.gb, nothing more;
    // Hidden catches a leftover temporary file.
    QStringList files{"red.gb"};
    if (!written.isEmpty() && written != "red.gb")
        files << written;
    else if (there && typed == "other.gb")
        files << typed;
    files.sort();
    QCOMPARE(QDir(editor.Folder.path()).entryList(QDir::Files | QDir::Hidden), files);
    // The open file changes only when it is the target.
    QCOMPARE(ReadFileBytes(editor.Rom), written == "red.gb" ? edited : editor.Original);
    // When nothing is written, the document stays on red.gb with its edit still unsaved.
    if (written.isEmpty()) {
        if (there)
            QCOMPARE(ReadFileBytes(editor.Folder.filePath(typed)), others);
        QCOMPARE(window.Document().RomFileName(), editor.Rom);
        QVERIFY(window.Document().HasUnsavedSteps());
        return;
    }
    QCOMPARE(ReadFileBytes(editor.Folder.filePath(written)), edited);
    // After a save the document names the new file and counts as saved.
    QCOMPARE(QFileInfo(window.Document().RomFileName()).fileName(), written);
    QVERIFY(!window.Document().HasUnsavedSteps());
    QVERIFY(!window.isWindowModified());
}

void TestFileMenu::saveAsGoesOnEditingTheNewFile() {
    // The next Save writes the copy, and checks it against what Save As wrote there.
    Editor editor(Fixture(), "red.gb");
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    EditSlot0(window);
    const QString copy = editor.Folder.filePath("copy.gb");
    ModalAnswers answers;
    answers.Then(SaveDialog(copy));
    QApplication::setActiveWindow(&window);
    // Ctrl+Shift+S is the Save As key; the window is made active first so that it takes the key.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answers.Pending(), 0);

    const SheetUi land(window, "Land");
    ClickRow(land.PkmnBox, 1);
    TypeLevel(land.LvlEdit, 42);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    QByteArray twice = WithEdit(editor.Original);
    // Slot 1's level is 1 + 2 * 1 bytes past the block's start.
    twice[Route1Land + 3] = char(42);
    Control<QAction>(window, "SaveAction")->trigger();
    QCOMPARE(ReadFileBytes(copy), twice);
    // Save now writes the copy, and red.gb keeps its original bytes.
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);

    // Another program changes the copy behind the window, so the next Save must notice and ask.
    QVERIFY(WriteFileBytes(copy, ChangedByAnother(twice)));
    QuestionAnswers questions(window);
    // Refusing to overwrite must leave their change on disk.
    questions.Overwrite(false);
    ClickRow(land.PkmnBox, 1);
    TypeLevel(land.LvlEdit, 43);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    Control<QAction>(window, "SaveAction")->trigger();
    QCOMPARE(questions.OverwriteAsked, 1);
    QCOMPARE(ReadFileBytes(copy), ChangedByAnother(twice));
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);
}

void TestFileMenu::saveAsOfTheOpenFileChecksTheDisk() {
    // Its own name is a plain Save: another program's change is asked about, not replaced.
    Editor editor(Fixture(), "red.gb");
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    EditSlot0(window);
    const QByteArray theirs = ChangedByAnother(editor.Original);
    // The change made after opening means the same name now holds bytes other than those read.
    QVERIFY(WriteFileBytes(editor.Rom, theirs));
    ModalAnswers answers;
    answers.Then(SaveDialog(editor.Rom));
    QStringList buttons;
    // Cancel at the changed-on-disk question keeps their file and the unsaved edit.
    answers.Then(Press("Cancel", &buttons));
    answers.Then(Unexpected);
    Control<QAction>(window, "SaveAsAction")->trigger();
    QCOMPARE(answers.Pending(), 1);
    QCOMPARE(buttons, QStringList({"Cancel", "Overwrite", "Reload"}));
    QCOMPARE(ReadFileBytes(editor.Rom), theirs);
    QVERIFY(window.isWindowModified());
}

void TestFileMenu::saveAsThatFailsKeepsTheOpenFile() {
    Editor editor(Fixture(), "red.gb");
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    EditSlot0(window);
    // A name in a folder that is not there, which the dialog lets through.
    const QString inside = editor.Folder.filePath("missing/copy.gb");
    ModalAnswers answers;
    BoxSeen error;
    answers.Then(SaveDialog(inside));
    answers.Box(QMessageBox::Ok, &error);
    Control<QAction>(window, "SaveAsAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(error.Text,
             QStringLiteral("Unable to create file \"%1\" (the folder \"%2\" does not exist)")
                 .arg(inside, editor.Folder.filePath("missing")));
    // The failure leaves the open file, the mark and the title as they were, and a plain Save
    // afterwards still writes red.gb.
    QCOMPARE(window.Document().RomFileName(), editor.Rom);
    QVERIFY(window.isWindowModified());
    QCOMPARE(window.windowTitle(), QStringLiteral("red.gb[*] \u2014 Corvessa"));
    Control<QAction>(window, "SaveAction")->trigger();
    QCOMPARE(ReadFileBytes(editor.Rom), WithEdit(editor.Original));
}

// With no edits, Reload asks nothing, so that row queues no box.
void TestFileMenu::reload_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("no edits") << false << QMessageBox::NoButton;
    QTest::newRow("edits, Yes") << true << QMessageBox::Yes;
    QTest::newRow("edits, No") << true << QMessageBox::No;
    QTest::newRow("edits, Cancel") << true << QMessageBox::Cancel;
}

void TestFileMenu::reload() {
    QFETCH(bool, edited);
    QFETCH(QMessageBox::StandardButton, answer);
    Editor editor(Fixture(), "red.gb");
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    if (edited)
        EditSlot0(window);
    // Another program changes the rate of the shown table, and a byte outside every table.
    QByteArray theirs = ChangedByAnother(editor.Original);
    // The shown land table's rate byte changes, so the slider reveals which bytes were read.
    theirs[Route1Land] = char(77);
    QVERIFY(WriteFileBytes(editor.Rom, theirs));

    ModalAnswers answers;
    BoxSeen prompt;
    if (answer != QMessageBox::NoButton)
        answers.Box(answer, &prompt);
    QStringList buttons;
    // Yes saves first, over a file another program changed: that question comes then.
    if (answer == QMessageBox::Yes)
        answers.Then(Press("Overwrite", &buttons));
    answers.Then(Unexpected);
    Control<QAction>(window, "ReloadAction")->trigger();
    QCOMPARE(answers.Pending(), 1);
    if (edited)
        QCOMPARE(prompt.Text, "Save changes?");

    const SheetUi land(window, "Land");
    // Cancel stops Reload before it writes or reads: their file stays, and so does the edit on the
    // sheet.
    if (answer == QMessageBox::Cancel) {
        QCOMPARE(ReadFileBytes(editor.Rom), theirs);
        QVERIFY(window.isWindowModified());
        QCOMPARE(land.PkmnBox->item(0)->text(), "Mew");
        return;
    }
    // After Yes, the disk holds the edit over the original; after No or with no edit, it holds
    // their bytes.
    const QByteArray onDisk = answer == QMessageBox::Yes ? WithEdit(editor.Original) : theirs;
    QCOMPARE(ReadFileBytes(editor.Rom), onDisk);
    QCOMPARE(window.Document().Rom().Data(), onDisk);
    // Reload keeps Route1 shown, in the sheet and the drop-down alike, and reads its tables from
    // the new bytes.
    QCOMPARE(window.Document().ShownMap(), int(Route1));
    QCOMPARE(Control<QComboBox>(window, "MapCombo")->currentIndex(), int(Route1));
    QCOMPARE(land.RateTrack->value(), int(quint8(onDisk[Route1Land])));
    QCOMPARE(land.PkmnBox->item(0)->text() == "Mew", answer == QMessageBox::Yes);
    QVERIFY(!window.isWindowModified());
    // Reload clears the undo history along with the mark.
    QVERIFY(!Control<QAction>(window, "UndoAction")->isEnabled());
}

void TestFileMenu::reloadAtTheChangedOnDiskQuestion() {
    // Reload drops the edits for the other program's bytes, and writes nothing.
    Editor editor(Fixture(), "red.gb");
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    EditSlot0(window);
    const QByteArray theirs = ChangedByAnother(editor.Original);
    QVERIFY(WriteFileBytes(editor.Rom, theirs));
    ModalAnswers answers;
    // Save meets their change, and the answer to the changed-on-disk question is Reload.
    answers.Then(Press("Reload"));
    answers.Then(Unexpected);
    Control<QAction>(window, "SaveAction")->trigger();
    QCOMPARE(answers.Pending(), 1);
    QCOMPARE(ReadFileBytes(editor.Rom), theirs);
    // The image now matches the disk, and the Mew edit is gone from the sheet.
    QCOMPARE(window.Document().Rom().Data(), theirs);
    QVERIFY(!window.isWindowModified());
    QVERIFY(SheetUi(window, "Land").PkmnBox->item(0)->text() != "Mew");
    // What is on disk now is what was read: the next Save asks nothing.
    EditSlot0(window);
    Control<QAction>(window, "SaveAction")->trigger();
    // Still one answer left, so the second Save asked nothing, and its write lands on their bytes.
    QCOMPARE(answers.Pending(), 1);
    QCOMPARE(ReadFileBytes(editor.Rom), WithEdit(theirs));
}

QTEST_MAIN(TestFileMenu)
#include "tst_file_menu.moc"
