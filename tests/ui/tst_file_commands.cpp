// The File commands and the map drop-down: what is committed, written, asked and kept.
#include "species/species_table.h"
#include "window_driver.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>

using namespace corvessa;

namespace {

// Each value is the map's row in the map drop-down; the tests compare MapCombo's currentIndex with
// these values directly.
enum Map : int { EditedMap = 12, OtherMap = 13, EmptyMap = 15 };
// These are where the fixture puts the two maps' data. Comparing
// Document().CurrentMap().DataOffset with them tells which map the window has read.
constexpr qint32 EditedOffset = 0xE400;
constexpr qint32 OtherOffset = 0xD100;

// Builds an image for the given title letter with three maps in that game's wild-data pointer
// table. The edited map gets two blocks, the other map one, and the empty map points where no
// block is written. level goes into slot 0 of the edited map's first block, so two fixtures that
// differ only in level share their layout.
RomBuilder Fixture(char game = 'R', quint8 level = 3) {
    std::vector<EncounterSlot> slotList = FullSlots();
    slotList[0].Level = level;
    RomBuilder rom(game);
    rom.Pointer(EditedMap, EditedOffset,
                FallbackRelease(GameForTitleLetter(game)).Labels.WildDataPointers);
    // The second block starts 21 bytes after the first. With slot i at 1 + 2 * i from a block's
    // start (see oneEditEndToEnd), that is just past slot 9 of the first block.
    rom.Block(EditedOffset, 10, slotList).Block(EditedOffset + 21, 5, FullSlots());
    rom.Pointer(OtherMap, OtherOffset,
                FallbackRelease(GameForTitleLetter(game)).Labels.WildDataPointers);
    rom.Block(OtherOffset, 20, FullSlots());
    // No Block is written at 0xD300, and saveWithNeitherTable expects DataOffset 0 once this map
    // is picked.
    rom.Pointer(EmptyMap, 0xD300,
                FallbackRelease(GameForTitleLetter(game)).Labels.WildDataPointers);
    return rom;
}

// The fixture's bytes with slot 0 of the edited map's land table as EditSlot0 leaves it.
QByteArray WithEdit(const QByteArray& bytes) {
    // Every test edits through EditSlot0, so a file equal to WithEdit(original) differs from the
    // original by that edit and nothing else.
    return WithMewInSlot0(bytes, EditedOffset);
}

// A window with an unsaved edit of the fixture, whose folder is then deleted, so that
// every write of the ROM fails.
struct Stranded {
    // The order matters. The ROM must exist for OpenRomFile, and the edit must be made before the
    // folder goes, so the window holds an unsaved change it can no longer write. qFatal ends the
    // whole run, since no check means anything without this setup.
    Stranded() {
        if (!QDir().mkdir(Folder) || !Fixture().WriteTo(Rom))
            qFatal("cannot write the fixture");
        Window.show();
        if (!QTest::qWaitForWindowExposed(&Window))
            qFatal("the window is not shown");
        Window.OpenRomFile(Rom);
        PickMap(Window, EditedMap);
        EditSlot0(Window);
        if (!QDir(Folder).removeRecursively())
            qFatal("cannot delete the fixture's folder");
    }

    // Outer is declared before Folder and Rom, whose initialisers use it, and is destroyed after
    // Window, so the temporary directory outlives the window.
    QTemporaryDir Outer;
    QString Folder = Outer.filePath("roms");
    QString Rom = Folder + "/fixture.gb";
    TCorvessa Window;
};

} // namespace

// Lets addColumn and QFETCH carry StandardButton values as test data.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestFileCommands : public QObject {
    Q_OBJECT
  private slots:
    void open_data();
    void open();
    void openCancelled();
    void failedLoadKeepsTheFileOpen();
    void saveRightAfterOpenRewritesTheSameBytes();
    void saveWithNeitherTable();
    void failedSave();
    void prompt_data();
    void prompt();
    void exitKeyFromEveryControl_data();
    void exitKeyFromEveryControl();
    void noPromptWithoutChanges_data();
    void noPromptWithoutChanges();
    void commitsAtAMapChangeAreNotLost_data();
    void commitsAtAMapChangeAreNotLost();
    void yesWhoseWriteFails_data();
    void yesWhoseWriteFails();
    void cancelledMapChangeThenSave();
    void openReadsTheShownMapFromTheNewFile();
    void mapDropDownFollowsTheUserOnly();
    void oneEditEndToEnd();
};

// For the last row's letter the test expects no game name, a refusal box and a disabled Save.
void TestFileCommands::open_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("game");
    QTest::newRow("Red") << 'R' << "Red";
    QTest::newRow("Blue") << 'B' << "Blue";
    QTest::newRow("Yellow") << 'Y' << "Yellow";
    QTest::newRow("unknown") << 'G' << "";
}

void TestFileCommands::open() {
    QFETCH(char, letter);
    QFETCH(QString, game);
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, Fixture(letter), "game.gbc");
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Answers are queued in the order the modals come; Pending() counts those not yet used, so 0
    // means each queued dialog and box appeared.
    ModalAnswers answers;
    answers.Dialog(rom);
    // An image of no game we know holds no table we can find: it says so, and nothing is saved.
    BoxSeen refusal;
    if (game.isEmpty())
        answers.Box(QMessageBox::Ok, &refusal);
    // This test opens through the menu action, as the user would; the others call OpenChosen
    // directly.
    Control<QAction>(window, "OpenAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(refusal.Shown, game.isEmpty());
    // Even a refused image stays the open file and the map drop-down stays usable; only Save is
    // turned off.
    QCOMPARE(window.Document().RomFileName(), rom);
    QCOMPARE(Control<QLabel>(window, "GameNameLabel")->text(), game);
    QCOMPARE(Control<QAction>(window, "SaveAction")->isEnabled(), !game.isEmpty());
    QVERIFY(Control<QComboBox>(window, "MapCombo")->isEnabled());
    QVERIFY(!window.Document().IsModified());
    // No map is read until the user picks one.
    QVERIFY(!Control<QTabWidget>(window, "TableTabs")->isVisible());
    QCOMPARE(Control<QComboBox>(window, "MapCombo")->currentIndex(), -1);
}

// Cancelling the Open dialog, given here as an empty file name, must leave the first file open,
// and Save must still write to it.
void TestFileCommands::openCancelled() {
    Editor editor(Fixture());
    PickMap(editor.Window, EditedMap);
    ModalAnswers answers;
    answers.Dialog(QString());
    editor.Window.OpenChosen();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(editor.Window.Document().RomFileName(), editor.Rom);
    EditSlot0(editor.Window);
    editor.Window.SaveChosen();
    QCOMPARE(ReadFileBytes(editor.Rom), WithEdit(editor.Original));
}

// Loading a path that does not exist shows a critical box and leaves the window on the Blue
// fixture opened before.
void TestFileCommands::failedLoadKeepsTheFileOpen() {
    Editor editor(Fixture('B'));
    const QString missing = editor.Folder.filePath("missing.gb");
    ModalAnswers answers;
    BoxSeen error;
    answers.Dialog(missing);
    answers.Box(QMessageBox::Ok, &error);
    editor.Window.OpenChosen();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(error.Text, QStringLiteral("Unable to open file \"%1\"").arg(missing));
    QCOMPARE(error.Icon, QMessageBox::Critical);
    QCOMPARE(editor.Window.Document().RomFileName(), editor.Rom);
    QCOMPARE(Control<QLabel>(editor.Window, "GameNameLabel")->text(), "Blue");
    QVERIFY(Control<QAction>(editor.Window, "SaveAction")->isEnabled());
    // Save still writes the file opened before.
    PickMap(editor.Window, EditedMap);
    EditSlot0(editor.Window);
    editor.Window.SaveChosen();
    QCOMPARE(ReadFileBytes(editor.Rom), WithEdit(editor.Original));
    // Save must not create the path that failed to open.
    QVERIFY(!QFile::exists(missing));
}

// Save with no edit still writes the file, seen through its modification time, and the bytes come
// back unchanged.
void TestFileCommands::saveRightAfterOpenRewritesTheSameBytes() {
    Editor editor(Fixture());
    // An old time, so any write by Save makes lastModified newer.
    const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));
    {
        // setFileTime needs an open file; the inner scope closes it before Save writes.
        QFile file(editor.Rom);
        QVERIFY(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    Control<QAction>(editor.Window, "SaveAction")->trigger();
    QVERIFY(QFileInfo(editor.Rom).lastModified() > longAgo);
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);
    QVERIFY(!editor.Window.Document().IsModified());
}

// A map with neither table reads as DataOffset 0, and Save must then leave every byte as it was.
void TestFileCommands::saveWithNeitherTable() {
    Editor editor(Fixture());
    PickMap(editor.Window, EmptyMap);
    QCOMPARE(editor.Window.Document().CurrentMap().DataOffset, 0);
    editor.Window.SaveChosen();
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);
}

// Stranded leaves an edit whose folder is gone, so Save must fail with an error box naming the
// ROM's path.
void TestFileCommands::failedSave() {
    Stranded stranded;
    TCorvessa& window = stranded.Window;
    const QString& rom = stranded.Rom;
    const QString& folder = stranded.Folder;

    ModalAnswers answers;
    BoxSeen error;
    answers.Box(QMessageBox::Ok, &error);
    Control<QAction>(window, "SaveAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(error.Title, "Corvessa");
    QCOMPARE(error.Text, QStringLiteral("Unable to create file \"%1\"").arg(rom));
    // The commit stayed in the image, the edit is still unsaved, and no file was left behind.
    QCOMPARE(window.Document().Rom().Data(), WithEdit(Fixture().Data()));
    QVERIFY(window.Document().IsModified());
    // The failed Save must not recreate the deleted folder.
    QVERIFY(!QFile::exists(folder));
}

// Sixteen rows: each way of leaving the edited map crossed with each answer. Escape is expected to
// behave exactly as Cancel does.
void TestFileCommands::prompt_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    const std::pair<const char*, Way> ways[] = {{"map change", Way::MapChange},
                                                {"Exit", Way::Exit},
                                                {"close box", Way::CloseBox},
                                                {"Open", Way::Open}};
    const std::pair<const char*, QMessageBox::StandardButton> answers[] = {
        {"Yes", QMessageBox::Yes},
        {"No", QMessageBox::No},
        {"Cancel", QMessageBox::Cancel},
        {"Esc", QMessageBox::Escape}};
    for (const auto& [wayName, way] : ways)
        for (const auto& [answerName, answer] : answers)
            QTest::addRow("%s, %s", wayName, answerName) << way << answer;
}

void TestFileCommands::prompt() {
    QFETCH(Way, way);
    QFETCH(QMessageBox::StandardButton, answer);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, EditedMap);
    EditSlot0(window);
    QVERIFY(window.Document().IsModified());
    const QString other = WriteRom(editor.Folder, Fixture('B', 7), "other.gb");

    ModalAnswers answers;
    BoxSeen prompt;
    answers.Box(answer, &prompt);
    // Yes and No let the way go on; Cancel and Escape stop it.
    const bool goesOn = answer == QMessageBox::Yes || answer == QMessageBox::No;
    // The file dialog comes only after Yes or No, so it is queued only then. If it were queued for
    // Cancel, it would stay pending and the check below would fail.
    if (way == Way::Open && goesOn)
        answers.Dialog(other);
    // For a map change, TakeWay picks OtherMap.
    TakeWay(window, way, OtherMap);
    QCOMPARE(answers.Pending(), 0);
    QVERIFY(prompt.Shown);
    QCOMPARE(prompt.Text, "Save changes?");
    QCOMPARE(prompt.Icon, QMessageBox::Question);
    QCOMPARE(prompt.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(prompt.Default, QMessageBox::Yes);

    // A map change writes no file; the other ways write the file on Yes.
    const bool fileWritten = answer == QMessageBox::Yes && way != Way::MapChange;
    QCOMPARE(ReadFileBytes(editor.Rom), fileWritten ? WithEdit(editor.Original) : editor.Original);
    const QByteArray edited = WithEdit(editor.Original);
    switch (way) {
    case Way::MapChange:
        // Going on reads the other map's data; stopping keeps the edited map's.
        QCOMPARE(window.Document().CurrentMap().DataOffset, goesOn ? OtherOffset : EditedOffset);
        // The edit is in the image from the start: only No takes it out.
        QCOMPARE(window.Document().Rom().Data(),
                 answer == QMessageBox::No ? editor.Original : edited);
        // Cancel puts the drop-down back on the map that is still shown.
        QCOMPARE(Control<QComboBox>(window, "MapCombo")->currentIndex(),
                 goesOn ? int(OtherMap) : int(EditedMap));
        // After Yes the edit is in the image, yet the modified flag is clear;
        // commitsAtAMapChangeAreNotLost shows that Exit still asks.
        QCOMPARE(window.Document().IsModified(), !goesOn);
        break;
    case Way::Exit:
    case Way::CloseBox:
        QCOMPARE(window.isVisible(), !goesOn);
        // The window closes on Yes or No. Only Yes clears the flag, since No leaves without
        // saving.
        QCOMPARE(window.Document().IsModified(), answer != QMessageBox::Yes);
        break;
    case Way::Open:
        QCOMPARE(window.Document().RomFileName(), goesOn ? other : editor.Rom);
        QCOMPARE(window.Document().IsModified(), !goesOn);
        break;
    case Way::Save: // no row: Save asks nothing
        break;
    }
}

// Fourteen controls, the two shared ones and six per sheet, each with Ctrl+X and Ctrl+Q, make 28
// rows.
void TestFileCommands::exitKeyFromEveryControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key"); // with Ctrl
    QStringList controls{"MapCombo", "TableTabs"};
    for (const char* sheet : {"Land", "Water"})
        for (const char* role : {"SpeciesList", "LevelList", "SpeciesCombo", "LevelSpin",
                                 "RateSlider", "ReplaceButton"})
            controls << QString(sheet) + role;
    for (const QString& name : controls) {
        QTest::addRow("%s", qPrintable(name)) << name << int(Qt::Key_X);
        QTest::addRow("%s, Ctrl+Q", qPrintable(name)) << name << int(Qt::Key_Q);
    }
}

void TestFileCommands::exitKeyFromEveryControl() {
    // Ctrl+X is File > Exit wherever the focus is, text fields included, where it would cut;
    // so is Ctrl+Q, as in every desktop program.
    QFETCH(QString, control);
    QFETCH(int, key);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, EditedMap);
    EditSlot0(window);
    auto* target = Control<QWidget>(window, qPrintable(control));
    // The sheet holding the target is made current so that the target is visible and can take the
    // focus.
    Control<QTabWidget>(window, "TableTabs")->setCurrentIndex(control.startsWith("Water") ? 1 : 0);
    // Replace takes the focus only with a row picked.
    if (control.startsWith("Water"))
        ClickRow(Control<QListWidget>(window, "WaterSpeciesList"), 0);
    // setFocus only moves the focus within the active window.
    QApplication::setActiveWindow(&window);
    target->setFocus(Qt::TabFocusReason);
    // A composite control may hand the focus to a child, so the focus widget can sit inside
    // target.
    QVERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->isEditable())
        combo->lineEdit()->selectAll(); // text that Cut would take
    // Read before the key and compared after it, to show that Ctrl+X cut nothing from the land
    // species field.
    const QString textBefore = Control<QComboBox>(window, "LandSpeciesCombo")->currentText();

    ModalAnswers answers;
    BoxSeen prompt;
    answers.Box(QMessageBox::No, &prompt);
    // The key goes to whichever widget really holds the focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(prompt.Shown);
    QCOMPARE(prompt.Text, "Save changes?");
    // No lets Exit go on, so the window closes and the file keeps its original bytes.
    QVERIFY(!window.isVisible());
    QCOMPARE(Control<QComboBox>(window, "LandSpeciesCombo")->currentText(), textBefore);
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);
}

void TestFileCommands::noPromptWithoutChanges_data() {
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing edited") << false;
    QTest::newRow("edited and saved") << true;
}

// Whether nothing was edited or the edit was saved, neither a map change nor Exit may ask. The
// queued Cancel is a trap: a prompt would use it and stop the map change on the edited map.
void TestFileCommands::noPromptWithoutChanges() {
    QFETCH(bool, saved);
    Editor editor(Fixture());
    PickMap(editor.Window, EditedMap);
    if (saved) {
        EditSlot0(editor.Window);
        editor.Window.SaveChosen();
    }
    ModalAnswers answers;
    answers.Box(QMessageBox::Cancel);
    PickMap(editor.Window, OtherMap);
    QCOMPARE(editor.Window.Document().CurrentMap().DataOffset, OtherOffset);
    Control<QAction>(editor.Window, "ExitAction")->trigger();
    QVERIFY(!editor.Window.isVisible());
    // One answer left means the Cancel was never used.
    QCOMPARE(answers.Pending(), 1);
}

void TestFileCommands::commitsAtAMapChangeAreNotLost_data() {
    QTest::addColumn<QMessageBox::StandardButton>("atExit");
    QTest::newRow("Yes at Exit") << QMessageBox::Yes;
    QTest::newRow("No at Exit") << QMessageBox::No;
}

void TestFileCommands::commitsAtAMapChangeAreNotLost() {
    // Yes at a map change puts the edit into the image only: Exit must still ask.
    QFETCH(QMessageBox::StandardButton, atExit);
    Editor editor(Fixture());
    PickMap(editor.Window, EditedMap);
    EditSlot0(editor.Window);
    ModalAnswers answers;
    // Yes at the map change commits the edit to the image and clears the modified flag.
    answers.Box(QMessageBox::Yes);
    PickMap(editor.Window, OtherMap);
    QVERIFY(!editor.Window.Document().IsModified());
    BoxSeen prompt;
    answers.Box(atExit, &prompt);
    Control<QAction>(editor.Window, "ExitAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(prompt.Text, "Save changes?");
    QVERIFY(!editor.Window.isVisible());
    // The Exit prompt still comes although the flag was clear. Yes writes the committed edit; No
    // leaves the file as it was.
    QCOMPARE(ReadFileBytes(editor.Rom),
             atExit == QMessageBox::Yes ? WithEdit(editor.Original) : editor.Original);
}

void TestFileCommands::yesWhoseWriteFails_data() {
    QTest::addColumn<Way>("way");
    QTest::newRow("Exit") << Way::Exit;
    QTest::newRow("close box") << Way::CloseBox;
    QTest::newRow("Open") << Way::Open;
}

// Stranded makes the Yes fail to write, and each way must then stop: the window stays, the edit
// stays unsaved and the same file stays open.
void TestFileCommands::yesWhoseWriteFails() {
    QFETCH(Way, way);
    Stranded stranded;
    TCorvessa& window = stranded.Window;
    const QString& rom = stranded.Rom;

    ModalAnswers answers;
    BoxSeen error;
    answers.Box(QMessageBox::Yes);
    answers.Box(QMessageBox::Ok, &error);
    answers.Dialog(QString()); // must not come: the Open stops at the error
    if (way == Way::Open)
        window.OpenChosen();
    else if (way == Way::Exit)
        window.ExitChosen();
    else
        window.close();
    // The one answer left is the Dialog, which shows the Open never reached its file dialog.
    QCOMPARE(answers.Pending(), 1);
    QCOMPARE(error.Text, QStringLiteral("Unable to create file \"%1\"").arg(rom));
    QVERIFY(window.isVisible());
    QVERIFY(window.Document().IsModified());
    QCOMPARE(window.Document().RomFileName(), rom);
}

// Cancel at a map change must leave both the drop-down and the sheets on the edited map, with the
// edit still pending for Save.
void TestFileCommands::cancelledMapChangeThenSave() {
    Editor editor(Fixture());
    PickMap(editor.Window, EditedMap);
    EditSlot0(editor.Window);
    ModalAnswers answers;
    answers.Box(QMessageBox::Cancel);
    PickMap(editor.Window, OtherMap);
    QCOMPARE(answers.Pending(), 0);
    // The drop-down names the old map again, which the sheets still edit.
    QCOMPARE(Control<QComboBox>(editor.Window, "MapCombo")->currentIndex(), int(EditedMap));
    QCOMPARE(editor.Window.Document().CurrentMap().DataOffset, EditedOffset);
    // Mew in slot 0 is what EditSlot0 leaves.
    QCOMPARE(SheetUi(editor.Window, "Land").PkmnBox->item(0)->text(), "Mew");
    QVERIFY(editor.Window.Document().IsModified());
    editor.Window.SaveChosen();
    QCOMPARE(ReadFileBytes(editor.Rom), WithEdit(editor.Original));
    QVERIFY(!editor.Window.Document().IsModified());
}

void TestFileCommands::openReadsTheShownMapFromTheNewFile() {
    Editor editor(Fixture());
    PickMap(editor.Window, EditedMap);
    EditSlot0(editor.Window);
    // The new file's map 12 has another level in slot 0 and sits at the same offset.
    const RomBuilder otherRom = Fixture('R', 42);
    const QString other = WriteRom(editor.Folder, otherRom, "other.gb");
    ModalAnswers answers;
    // No at the prompt drops the edit before the file dialog comes.
    answers.Box(QMessageBox::No);
    answers.Dialog(other);
    editor.Window.OpenChosen();
    QCOMPARE(answers.Pending(), 0);
    const SheetUi land(editor.Window, "Land");
    QCOMPARE(land.LvlBox->item(0)->text(), "42");
    QCOMPARE(land.PkmnBox->item(0)->text(), "Pidgey");
    // The land sheet must be bound to the new document's land block, not to the closed file's.
    QCOMPARE(land.Block, editor.Window.Document().CurrentMap().LandData);
    QVERIFY(!editor.Window.Document().IsModified());
    // Neither Save nor a later Yes carries the first file's edit into the second.
    editor.Window.SaveChosen();
    QCOMPARE(ReadFileBytes(other), otherRom.Data());
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);
}

// Setting the index from code must not read a map: the tabs stay hidden and DataOffset stays 0.
void TestFileCommands::mapDropDownFollowsTheUserOnly() {
    Editor editor(Fixture());
    auto* maps = Control<QComboBox>(editor.Window, "MapCombo");
    maps->setCurrentIndex(EditedMap);
    QVERIFY(!Control<QTabWidget>(editor.Window, "TableTabs")->isVisible());
    QCOMPARE(editor.Window.Document().CurrentMap().DataOffset, 0);
    // A key press is the user's pick too.
    QTest::keyClick(maps, Qt::Key_Down);
    // From EditedMap, Down moves one row to OtherMap, which is then read.
    QCOMPARE(maps->currentIndex(), int(OtherMap));
    QCOMPARE(editor.Window.Document().CurrentMap().DataOffset, OtherOffset);
}

// Opens with Ctrl+O, edits land slot 4 through the sheet's own controls, saves with Ctrl+S, and
// expects two changed bytes.
void TestFileCommands::oneEditEndToEnd() {
    QTemporaryDir folder;
    const RomBuilder fixture = Fixture();
    const QString rom = WriteRom(folder, fixture, "Pokemon Red.gb");
    TCorvessa window;
    window.show();
    // The window must be active, not just exposed, to take the Ctrl+O key.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ModalAnswers answers;
    answers.Dialog(rom);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answers.Pending(), 0);

    PickMap(window, EditedMap);
    const SheetUi land(window, "Land");
    ClickRow(land.PkmnBox, 4);
    // The click puts the typing into the species combo's line edit after row 4 is picked.
    QTest::mouseClick(land.PkmnCombo->lineEdit(), Qt::LeftButton);
    TypeSpecies(land.PkmnCombo, "bulbasaur");
    TypeLevel(land.LvlEdit, 57);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);

    QByteArray expected = fixture.Data();
    // A block starts with one byte, then two bytes per slot, level before species. Slot 4's level
    // is at 0xE400 + 1 + 8 = 0xE409 and its species at 0xE40A.
    const qint32 slot4 = EditedOffset + 1 + 2 * 4;
    expected[slot4] = char(57);
    // The test expects the typed name to map to SpeciesIds[1].
    expected[slot4 + 1] = char(SpeciesIds[1]);
    const QByteArray written = ReadFileBytes(rom);
    QCOMPARE(written.size(), expected.size());
    int differences = 0;
    for (qsizetype i = 0; i < written.size(); ++i)
        differences += written[i] != fixture.Data()[i];
    QCOMPARE(differences, 2);
    QCOMPARE(written, expected);
    QVERIFY(!window.Document().IsModified());
    // Only the ROM is in the folder, so the save left no temporary or backup file beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Pokemon Red.gb"});
}

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
