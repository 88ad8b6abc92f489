// The window on ROM hacks whose tables moved, and on images in which no table is found.
#include "hack_fixture.h"
#include "species/species_table.h"
#include "town_map_fixture.h"
#include "window_driver.h"

#include <QComboBox>

using namespace corvessa;

// Each private slot runs as its own test case under QTEST_MAIN, and noTableFound takes its rows
// from noTableFound_data, which it is matched to by name.
class TestHacks : public QObject {
    Q_OBJECT
  private slots:
    void replaceAndSaveGoThroughTheHacksTable();
    void symbolFileOpenedReadsTheTablesAgain();
    void mapsNamedByTheTownMap();
    void symbolFileOfAnotherBuildIsRefused();
    void symbolFileOfAnotherBuildBesideIsSetAside();
    void noTableFound_data();
    void noTableFound();
};

// Route 1 comes from the table the game's code reads, never from the decoy at the cartridge's
// offset, and Save writes exactly the edited bytes there.
void TestHacks::replaceAndSaveGoThroughTheHacksTable() {
    const RomBuilder rom = hack::HackOfRed();
    Editor editor(rom, QStringLiteral("hack.gb"));
    // The tooltip's first line names the game and where its tables came from; section('\n', 0, 0)
    // keeps only that line, so any notes after it do not affect the comparison.
    QCOMPARE(Control<QLabel>(editor.Window, "GameNameLabel")->toolTip().section('\n', 0, 0),
             "Red, tables from its code");
    const auto* maps = Control<QComboBox>(editor.Window, "MapCombo");
    // No Town Map has been put in this image, so the drop-down falls back to numbered names and
    // Route1 reads "Map 12".
    QCOMPARE(maps->itemText(hack::Route1), "Map 12");
    PickMap(editor.Window, hack::Route1);
    const SheetUi land(editor.Window, "Land");
    QCOMPARE(land.Offset->text(), "$42000");
    QCOMPARE(land.Rows(land.PkmnBox).first(), "Pidgey");
    ClickRow(land.PkmnBox, 0);
    TypeSpecies(land.PkmnCombo, "Mew");
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    editor.Window.SaveChosen();

    // Starting from the builder's own bytes, only one byte is expected to differ: the one two
    // bytes into the Route 1 block, where the first row's species is expected, set to the id
    // SpeciesIds holds at index 151. Any other byte written by Save fails the comparison.
    QByteArray expected = rom.Data();
    expected[hack::Route1Block + 2] = char(SpeciesIds[151]);
    QCOMPARE(ReadFileBytes(editor.Rom), expected);
}

// The answer to the file dialog is queued before the action fires, because the action waits on
// that dialog.
void TestHacks::symbolFileOpenedReadsTheTablesAgain() {
    Editor editor(hack::HackOfRed(), QStringLiteral("hack.gb"));
    const QString symbols = editor.Folder.filePath("build.sym");
    QVERIFY(WriteFileBytes(symbols, hack::HackSymbols()));
    ModalAnswers answers;
    answers.Dialog(symbols);
    Control<QAction>(editor.Window, "OpenSymbolFileAction")->trigger();
    // Pending() of zero shows that the queued answer was used, so the dialog really opened.
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(Control<QLabel>(editor.Window, "GameNameLabel")->toolTip().section('\n', 0, 0),
             "Red, tables from build.sym");
    // The document keeps the accepted symbol file by its full path.
    QCOMPARE(editor.Window.Document().SymbolFileName(), symbols);
}

// The renumbered hack's drop-down holds its own 200 maps, named from its Town Map.
void TestHacks::mapsNamedByTheTownMap() {
    // The builder is not const because PutTownMap changes it before the editor reads it.
    RomBuilder rom = hack::HackOfRed();
    town_map::PutTownMap(rom);
    Editor editor(rom, QStringLiteral("hack.gb"));
    auto* maps = Control<QComboBox>(editor.Window, "MapCombo");
    QCOMPARE(maps->count(), hack::Maps);
    QCOMPARE(maps->itemText(0), "Pallet Town");
    QCOMPARE(maps->itemText(hack::Route1), "Route 1");
    // Indoor maps from town_map::FirstIndoor on take their town's name plus their map number,
    // while a map the Town Map does not name, such as the last one, keeps a numbered name.
    QCOMPARE(maps->itemText(town_map::FirstIndoor), "Pallet Town (map 38)");
    QCOMPARE(maps->itemText(hack::Maps - 1), "Map 199");
    PickMap(editor.Window, hack::Route1);
    QCOMPARE(maps->currentText(), "Route 1");
    QCOMPARE(SheetUi(editor.Window, "Land").Offset->text(), "$42000");

    // A cartridge keeps its 255 entries.
    Editor cartridge(RomBuilder('R'));
    // An image built without the hack's tables keeps the cartridge count of 255 maps.
    QCOMPARE(Control<QComboBox>(cartridge.Window, "MapCombo")->count(), 255);
}

// A file from another build says so in a box; the image keeps the tables it was read with.
void TestHacks::symbolFileOfAnotherBuildIsRefused() {
    Editor editor(hack::HackOfRed(), QStringLiteral("hack.gb"));
    const QString symbols = editor.Folder.filePath("red.sym");
    QVERIFY(WriteFileBytes(symbols, hack::CartridgeSymbols()));
    ModalAnswers answers;
    BoxSeen seen;
    answers.Dialog(symbols);
    // The warning box is answered with Ok, and BoxSeen records its text and icon for the checks
    // that follow.
    answers.Box(QMessageBox::Ok, &seen);
    Control<QAction>(editor.Window, "OpenSymbolFileAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QVERIFY2(seen.Text.contains("red.sym is not from this build: it puts WildDataPointers at "
                                "$CEEB, the code reads $41200"),
             qPrintable(seen.Text));
    QCOMPARE(seen.Icon, QMessageBox::Warning);
    QCOMPARE(Control<QLabel>(editor.Window, "GameNameLabel")->toolTip().section('\n', 0, 0),
             "Red, tables from its code");
    // After the refusal, SymbolFileName stays empty, and the map names and offsets remain those
    // read from the code.
    QCOMPARE(editor.Window.Document().SymbolFileName(), QString());
    QCOMPARE(Control<QComboBox>(editor.Window, "MapCombo")->itemText(hack::Route1), "Map 12");
    PickMap(editor.Window, hack::Route1);
    const SheetUi land(editor.Window, "Land");
    QCOMPARE(land.Offset->text(), "$42000");
}

// Beside the image, the file is set aside as it is opened: the tooltip tells why.
void TestHacks::symbolFileOfAnotherBuildBesideIsSetAside() {
    // No dialog is involved here: red.sym lies beside red.gb with the same base name and is met
    // while the image opens, so the reason goes into the tooltip instead of a box.
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, hack::HackOfRed(), "red.gb");
    QVERIFY(WriteFileBytes(folder.filePath("red.sym"), hack::CartridgeSymbols()));
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OpenRomFile(rom);
    const auto* label = Control<QLabel>(window, "GameNameLabel");
    QCOMPARE(label->toolTip().section('\n', 0, 0), "Red, tables from its code");
    QVERIFY2(label->toolTip().contains("red.sym is not from this build"),
             qPrintable(label->toolTip()));
    PickMap(window, hack::Route1);
    const SheetUi land(window, "Land");
    QCOMPARE(land.Offset->text(), "$42000");
    QCOMPARE(land.Rows(land.PkmnBox).first(), "Pidgey");
}

void TestHacks::noTableFound_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("message");
    // Each row pairs an image with part of the expected message. The empty, one-byte and text
    // images hold no tables at all, while the last is the hack built with 14, whose message is
    // expected to mention 7 slots.
    QTest::newRow("empty") << QByteArray() << "finds no wild encounter tables";
    QTest::newRow("one byte") << QByteArray(1, 'x') << "finds no wild encounter tables";
    QTest::newRow("text") << QByteArray("hello\n") << "finds no wild encounter tables";
    QTest::newRow("7 slots") << hack::HackOfRed(14).Data() << "have 7 slots";
}

// The image opens and says why once; nothing is shown, editable, randomized or saved.
void TestHacks::noTableFound() {
    QFETCH(QByteArray, image);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, image, "bad.gb");
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoxSeen seen;
    ModalAnswers answers;
    // Only one box answer is queued, so a Pending() of zero after opening shows the reason was
    // given in a box.
    answers.Box(QMessageBox::Ok, &seen);
    window.OpenRomFile(rom);
    QCOMPARE(answers.Pending(), 0);
    QVERIFY2(seen.Text.contains(message), qPrintable(seen.Text));

    QVERIFY(!Control<QAction>(window, "SaveAction")->isEnabled());
    QVERIFY(!Control<QAction>(window, "RandomizeAction")->isEnabled());
    // Map 12 is picked even though nothing loaded, to check that the Land sheet stays empty and
    // locked.
    PickMap(window, 12);
    const SheetUi land(window, "Land");
    QVERIFY(!land.ReplaceBtn->isEnabled());
    for (QWidget* control : land.Editing())
        QVERIFY(!control->isEnabled());
    QCOMPARE(land.PkmnBox->count(), 0);
    // Ctrl+S with nothing to save writes nothing and asks nothing.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFileBytes(rom), image);
}

// QTEST_MAIN supplies main, and the moc include after it provides the Q_OBJECT code for a class
// declared in this .cpp.
QTEST_MAIN(TestHacks)
#include "tst_hacks.moc"
