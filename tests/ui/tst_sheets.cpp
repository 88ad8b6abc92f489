// The encounter sheets: loading a map, the lists, the row picks, Replace and the rate sliders.
#include "species/species_table.h"
#include "window_driver.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace corvessa;

namespace {

// Each map carries a different combination of the two tables, as laid out in Fixture below.
enum Map : int { BothMap = 12, LandMap = 13, WaterMap = 14, NeitherMap = 15 };

// Ten water slots at levels 10 to 19, so each row's level differs from its neighbours and a wrong
// row shows up in the comparisons.
std::vector<EncounterSlot> WaterSlots() {
    return {{10, 0x18}, {11, 0x24}, {12, 0xA5}, {13, 0x05}, {14, 0x54},
            {15, 0x18}, {16, 0x24}, {17, 0xA5}, {18, 0x05}, {19, 0x54}};
}

// One map for each presence of the two tables.
RomBuilder Fixture() {
    RomBuilder rom('R');
    // Rate 10 for land and 5 for water; 0xE415 is 0xE400 plus one rate byte plus ten slots of two
    // bytes, so the water block directly follows the land block.
    rom.Pointer(BothMap, 0xE400).Block(0xE400, 10, FullSlots()).Block(0xE415, 5, WaterSlots());
    rom.Pointer(LandMap, 0xD100).Block(0xD100, 25, FullSlots());
    // No land block is written here: presence expects this map's land rate at 0xD200 to read 0.0%
    // with no land tab, and the water block starts one byte on, right after that rate byte.
    rom.Pointer(WaterMap, 0xD200).Block(0xD201, 7, WaterSlots());
    // Only the pointer is written, so presence expects neither tab, with the offsets still reading
    // $D300 and $D301.
    rom.Pointer(NeitherMap, 0xD300);
    return rom;
}

// The result of FindSpeciesIndex is dereferenced unchecked, so this is only for lists in which
// every code names a species; everySlotHasItsRow patches the unnamed rows in afterwards.
QStringList Names(const std::vector<EncounterSlot>& slotList) {
    QStringList names;
    for (const EncounterSlot& slot : slotList)
        names << SpeciesName(*FindSpeciesIndex(slot.Species));
    return names;
}

QStringList Levels(const std::vector<EncounterSlot>& slotList) {
    QStringList levels;
    for (const EncounterSlot& slot : slotList)
        levels << QString::number(slot.Level);
    return levels;
}

// True only when neither list of the sheet has a selected row, which is how a sheet looks with no
// slot picked.
bool NothingSelected(const SheetUi& sheet) {
    return sheet.PkmnBox->selectedItems().isEmpty() && sheet.LvlBox->selectedItems().isEmpty();
}

// The user presses Enter in field; an open completion list takes the key, as on a desktop.
void PressEnter(QWidget* field) {
    // When a completion list is open it is the active popup and takes the key; otherwise the key
    // goes to the field itself.
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : field, Qt::Key_Return);
}

} // namespace

// Drives the real window through its widgets and compares what the sheets show, and the bytes in
// the document, with the fixture's tables.
class TestSheets : public QObject {
    Q_OBJECT
  private slots:
    void presence_data();
    void presence();
    void sliderSetByLoadEditsNothing_data();
    void sliderSetByLoadEditsNothing();
    void rateAbove100StaysUntilMoved();
    void rateCaption_data();
    void rateCaption();
    void levelReadShowsAsItself_data();
    void levelReadShowsAsItself();
    void everySlotHasItsRow_data();
    void everySlotHasItsRow();
    void clickOnTheSelectedRowShowsItsSlotAgain_data();
    void clickOnTheSelectedRowShowsItsSlotAgain();
    void listsStayInStep_data();
    void listsStayInStep();
    void replace_data();
    void replace();
    void replaceWithoutSlotOrSpecies_data();
    void replaceWithoutSlotOrSpecies();
    void enterReplaces_data();
    void enterReplaces();
    void firstDownSelectsSlot0_data();
    void firstDownSelectsSlot0();
    void clickWithNoRowSelected();
    void replaceKeepsTheRow();
    void rateSliderEdits_data();
    void rateSliderEdits();
};

// Each row first opens the map named in before, so the test also sees what loading the new map
// keeps or clears from the old one.
void TestSheets::presence_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("map");
    QTest::addColumn<bool>("land");
    QTest::addColumn<bool>("water");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("landRate");
    QTest::addColumn<QString>("waterRate");
    QTest::addColumn<QString>("landOffset");
    QTest::addColumn<QString>("waterOffset");
    // 10/256 is 3.906, shown as 3.9%, and 5/256 is 1.95, shown as 2.0%.
    QTest::newRow("both") << int(WaterMap) << int(BothMap) << true << true << "LandTab"
                          << "3.9%"
                          << "2.0%"
                          << "$E400"
                          << "$E415";
    // 25/256 is 9.77, shown as 9.8%; the water offset of $D115 is where a water block would start
    // after a full land block.
    QTest::newRow("land only") << int(BothMap) << int(LandMap) << true << false << "LandTab"
                               << "9.8%"
                               << "0.0%"
                               << "$D100"
                               << "$D115";
    // 7/256 is 2.73, shown as 2.7%.
    QTest::newRow("water only") << int(BothMap) << int(WaterMap) << false << true << "WaterTab"
                                << "0.0%"
                                << "2.7%"
                                << "$D200"
                                << "$D201";
    // Both captions keep BothMap's rates from the map opened before, because the hidden sheets
    // keep their captions; only the offsets move to the new pointer.
    QTest::newRow("neither") << int(BothMap) << int(NeitherMap) << false << false << ""
                             << "3.9%"
                             << "2.0%"
                             << "$D300"
                             << "$D301";
}

void TestSheets::presence() {
    QFETCH(int, before);
    QFETCH(int, map);
    QFETCH(bool, land);
    QFETCH(bool, water);
    QFETCH(QString, active);
    QFETCH(QString, landRate);
    QFETCH(QString, waterRate);
    QFETCH(QString, landOffset);
    QFETCH(QString, waterOffset);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    // Opening another map first makes any leftover selection or editor text from it show up in the
    // checks below.
    PickMap(window, before);
    PickMap(window, map);
    const SheetUi landSheet(window, "Land");
    const SheetUi waterSheet(window, "Water");
    auto* pages = Control<QTabWidget>(window, "TableTabs");
    QCOMPARE(landSheet.Offset->text(), landOffset);
    QCOMPARE(waterSheet.Offset->text(), waterOffset);
    QCOMPARE(landSheet.Percent->text(), landRate);
    QCOMPARE(waterSheet.Percent->text(), waterRate);
    // Whichever map came before, both sheets start with no row picked and with empty species and
    // level editors.
    for (const SheetUi* sheet : {&landSheet, &waterSheet}) {
        QVERIFY(NothingSelected(*sheet));
        QCOMPARE(sheet->PkmnCombo->currentIndex(), -1);
        QCOMPARE(sheet->PkmnCombo->currentText(), QString());
        QCOMPARE(sheet->LvlEdit->text(), QString());
    }
    if (!land && !water) {
        // Hidden with what they had, save the sliders; the lists are emptied.
        QVERIFY(!pages->isVisible());
        QVERIFY(Control<QLabel>(window, "NoDataLabel")->isVisible());
        QVERIFY(!window.IsDataLoaded());
        QVERIFY(!landSheet.RateTrack->isEnabled() && !waterSheet.RateTrack->isEnabled());
        QVERIFY(landSheet.PkmnBox->isEnabled() && !waterSheet.ReplaceBtn->isEnabled());
        QCOMPARE(landSheet.PkmnBox->count() + waterSheet.PkmnBox->count(), 0);
        QVERIFY(pages->isTabVisible(0) && pages->isTabVisible(1));
        return;
    }
    QVERIFY(pages->isVisible());
    QVERIFY(!Control<QLabel>(window, "NoDataLabel")->isVisible());
    QVERIFY(window.IsDataLoaded());
    // The current tab is the first sheet whose table is present: land when it exists, otherwise
    // water.
    QCOMPARE(pages->currentWidget()->objectName(), active);
    QCOMPARE(pages->isTabVisible(0), land);
    QCOMPARE(pages->isTabVisible(1), water);
    for (QWidget* control : landSheet.Editing())
        QCOMPARE(control->isEnabled(), land);
    for (QWidget* control : waterSheet.Editing())
        QCOMPARE(control->isEnabled(), water);
    // No row is picked yet: Replace has no slot to edit.
    QVERIFY(!landSheet.ReplaceBtn->isEnabled() && !waterSheet.ReplaceBtn->isEnabled());
    QCOMPARE(landSheet.Rows(landSheet.PkmnBox), land ? Names(FullSlots()) : QStringList());
    QCOMPARE(landSheet.Rows(landSheet.LvlBox), land ? Levels(FullSlots()) : QStringList());
    QCOMPARE(waterSheet.Rows(waterSheet.PkmnBox), water ? Names(WaterSlots()) : QStringList());
    QCOMPARE(waterSheet.Rows(waterSheet.LvlBox), water ? Levels(WaterSlots()) : QStringList());
    // An absent table's slider stands at 1.
    if (!land)
        QCOMPARE(landSheet.RateTrack->value(), 1);
    if (!water)
        QCOMPARE(waterSheet.RateTrack->value(), 1);
    // Loading a map only reads; not even the slider positions set during the load may count as an
    // edit.
    QVERIFY(!window.Document().IsModified());
}

// moves is the number of valueChanged signals expected from the second load: the slider stops at
// 100, so 100 and 200 stand at the same position and send none, while 30 to 200 moves it once.
void TestSheets::sliderSetByLoadEditsNothing_data() {
    QTest::addColumn<int>("firstRate");
    QTest::addColumn<int>("secondRate");
    QTest::addColumn<int>("moves");
    QTest::newRow("same position") << 30 << 30 << 0;
    QTest::newRow("other position") << 30 << 45 << 1;
    QTest::newRow("beyond the end") << 100 << 200 << 0;
    QTest::newRow("to the end") << 30 << 200 << 1;
}

void TestSheets::sliderSetByLoadEditsNothing() {
    QFETCH(int, firstRate);
    QFETCH(int, secondRate);
    QFETCH(int, moves);
    RomBuilder rom('R');
    // Two maps, each with only a land block, whose rates differ per row.
    rom.Pointer(1, 0xE400).Block(0xE400, quint8(firstRate), FullSlots());
    rom.Pointer(2, 0xD100).Block(0xD100, quint8(secondRate), FullSlots());
    Editor editor(rom);
    PickMap(editor.Window, 1);
    const SheetUi land(editor.Window, "Land");
    // The spy is attached after the first map is loaded, so it counts only the moves made by the
    // second load.
    QSignalSpy moved(land.RateTrack, &QSlider::valueChanged);
    PickMap(editor.Window, 2);
    // The position set from code reports itself at once, and the handler edits nothing.
    QCOMPARE(moved.size(), moves);
    // The block keeps the rate read from the file even when the slider is held at its end of 100.
    QCOMPARE(int(land.Block.Rate()), secondRate);
    // For example, a rate of 45 gives 17.578, shown as 17.6%.
    QCOMPARE(land.Percent->text(), QString::number(100.0 * secondRate / 256, 'f', 1) + '%');
    QCOMPARE(land.RateTrack->value(), qMin(secondRate, 100));
    QVERIFY(!editor.Window.Document().IsModified());
}

// 200/256 is 78.125, shown as 78.1%, while the slider is held at 100; saving without touching the
// slider must write back the original bytes.
void TestSheets::rateAbove100StaysUntilMoved() {
    RomBuilder rom('R');
    rom.Pointer(1, 0xE400).Block(0xE400, 200, FullSlots());
    Editor editor(rom);
    PickMap(editor.Window, 1);
    const SheetUi land(editor.Window, "Land");
    QCOMPARE(land.RateTrack->value(), 100);
    QCOMPARE(land.Percent->text(), "78.1%");
    editor.Window.SaveChosen();
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);

    // One step left from 100 sets the rate to the slider's 99, not to 199, so the caption becomes
    // 99/256 = 38.67, shown as 38.7%.
    QTest::keyClick(land.RateTrack, Qt::Key_Left);
    QCOMPARE(int(land.Block.Rate()), 99);
    QCOMPARE(land.Percent->text(), "38.7%");
    QVERIFY(editor.Window.Document().IsModified());
    editor.Window.SaveChosen();
    // The rate is the first byte of the block, at its pointer 0xE400.
    QCOMPARE(quint8(ReadFileBytes(editor.Rom).at(0xE400)), quint8(99));
}

// With one decimal: 1/256 = 0.39 gives 0.4%, 128/256 gives 50.0%, and 255/256 = 99.61 gives 99.6%.
void TestSheets::rateCaption_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1") << 1 << "0.4%";
    QTest::newRow("25") << 25 << "9.8%";
    QTest::newRow("128") << 128 << "50.0%";
    QTest::newRow("200, a hack's") << 200 << "78.1%";
    QTest::newRow("255") << 255 << "99.6%";
}

void TestSheets::rateCaption() {
    // The chance of an encounter at each step, rate out of 256, as the command line says it.
    QFETCH(int, rate);
    QFETCH(QString, caption);
    RomBuilder rom('R');
    // Both tables get the same rate, with water at 0xE415 after the ten land slots, so one caption
    // serves both sheets.
    rom.Pointer(1, 0xE400)
        .Block(0xE400, quint8(rate), FullSlots())
        .Block(0xE415, quint8(rate), FullSlots());
    Editor editor(rom);
    PickMap(editor.Window, 1);
    for (const char* sheet : {"Land", "Water"}) {
        const SheetUi ui(editor.Window, sheet);
        QCOMPARE(ui.Percent->text(), caption);
        QCOMPARE(ui.RateTrack->toolTip(), QString("Rate %1 of 256").arg(rate));
    }
}

// Each row reads a level of 100 or more and then either changes only the species or also types a
// level.
void TestSheets::levelReadShowsAsItself_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("typed"); // in the level box; -1 for nothing
    QTest::newRow("150, species changed") << 150 << -1;
    QTest::newRow("255, species changed") << 255 << -1;
    QTest::newRow("100, species changed") << 100 << -1;
    QTest::newRow("150, level typed") << 150 << 90;
    QTest::newRow("150, a level above 100 typed") << 150 << 120;
}

void TestSheets::levelReadShowsAsItself() {
    // Hacks have levels above the box's 100: one read shows as itself and is written back
    // unchanged unless the user changes it.
    QFETCH(int, level);
    QFETCH(int, typed);
    RomBuilder rom('R');
    // Two slots: the first holds the level under test with code 0x24, which the sheet names
    // Pidgey; the second holds level 3, to check afterwards that the box's maximum drops back.
    rom.Pointer(1, 0xE400).Block(0xE400, 10, {{quint8(level), 0x24}, {3, 0xA5}});
    Editor editor(rom);
    PickMap(editor.Window, 1);
    const SheetUi land(editor.Window, "Land");
    QCOMPARE(land.LvlBox->item(0)->text(), QString::number(level));
    ClickRow(land.LvlBox, 0);
    QCOMPARE(land.LvlEdit->value(), level);
    QCOMPARE(land.LvlEdit->text(), QString::number(level));
    // The level box's maximum is raised at least to the level read, so the value is not clamped to
    // 100.
    QVERIFY(land.LvlEdit->maximum() >= level);
    QCOMPARE(land.PkmnCombo->currentText(), "Pidgey");
    TypeSpecies(land.PkmnCombo, "Mew");
    if (typed >= 0)
        TypeLevel(land.LvlEdit, typed);
    if (typed > 100) {
        // Only a level read stays above 100: one typed is refused, as the command line
        // refuses it.
        BoxSeen box;
        ModalAnswers answers;
        answers.Box(QMessageBox::Ok, &box);
        QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
        QCOMPARE(box.Text, "map 1, land, slot 1, level: 120 is not a level from 0 to 100");
        QCOMPARE(land.Block.Slot(0), (EncounterSlot{quint8(level), 0x24}));
        QVERIFY(!editor.Window.Document().HasUnsavedSteps());
        return;
    }
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    // When no level is typed, the level read is what gets written back, even above 100.
    const int written = typed >= 0 ? typed : level;
    QCOMPARE(land.Block.Slot(0), (EncounterSlot{quint8(written), SpeciesIds[151]}));
    editor.Window.SaveChosen();
    // 0xE401 is the first slot's level byte, one past the rate byte at 0xE400.
    QCOMPARE(quint8(ReadFileBytes(editor.Rom).at(0xE401)), quint8(written));

    // A slot of a level in range: the box holds the levels up to 100 again.
    ClickRow(land.LvlBox, 1);
    QCOMPARE(land.LvlEdit->value(), 3);
    QCOMPARE(land.LvlEdit->maximum(), 100);
}

void TestSheets::everySlotHasItsRow_data() {
    QTest::addColumn<QString>("sheet");
    QTest::newRow("land") << "Land";
    QTest::newRow("water") << "Water";
}

void TestSheets::everySlotHasItsRow() {
    // Slots 3 and 9 hold codes without a species: row i is still slot i, beside its chance.
    QFETCH(QString, sheet);
    // The rows expected below depend on these codes having no species name; if either gained one,
    // the expected names would be wrong.
    QVERIFY(!FindSpeciesIndex(0x1F) && !FindSpeciesIndex(0xFF));
    std::vector<EncounterSlot> slotList = FullSlots();
    slotList[3] = {40, 0x1F};
    slotList[9] = {48, 0xFF};
    RomBuilder rom('R');
    // The sheet under test gets rate 10 and the other table gets rate 0; for water, the land rate
    // byte sits at 0xE400 with the water block one byte on, as the fixture's water-only map is
    // laid out.
    rom.Pointer(1, 0xE400).Block(0xE400, sheet == "Land" ? 10 : 0, slotList);
    rom.Block(sheet == "Land" ? 0xE415 : 0xE401, sheet == "Land" ? 0 : 10, slotList);
    Editor editor(rom);
    PickMap(editor.Window, 1);
    const SheetUi ui(editor.Window, sheet);
    QStringList names = Names(FullSlots());
    // A code without a species shows as # and its decimal value: 0x1F is 31 and 0xFF is 255.
    names[3] = "#31";
    names[9] = "#255";
    QCOMPARE(ui.Rows(ui.PkmnBox), names);
    QCOMPARE(ui.Rows(ui.LvlBox), Levels(slotList));

    ClickRow(ui.PkmnBox, 4);
    QCOMPARE(ui.PkmnCombo->currentText(), "Pidgey");
    // A click in the level list picks the same slot, and the species editor shows the bare code
    // text with no list entry selected.
    ClickRow(ui.LvlBox, 9);
    QCOMPARE(ui.PkmnCombo->currentText(), "#255");
    QCOMPARE(ui.PkmnCombo->currentIndex(), -1);
    QCOMPARE(ui.LvlEdit->value(), 48);

    ClickRow(ui.PkmnBox, 3);
    QCOMPARE(ui.PkmnCombo->currentText(), "#31");
    QCOMPARE(ui.LvlEdit->value(), 40);
    // The name is typed in lower case; the Replace still resolves it to Mew.
    TypeSpecies(ui.PkmnCombo, "mew");
    TypeLevel(ui.LvlEdit, 50);
    QTest::mouseClick(ui.ReplaceBtn, Qt::LeftButton);
    QCOMPARE(ui.Block.Slot(3), (EncounterSlot{50, SpeciesIds[151]}));
    // The next slot keeps its bytes, so the edit went to slot 3 alone and the rows did not shift.
    QCOMPARE(ui.Block.Slot(4), slotList[4]);
    QCOMPARE(ui.PkmnBox->item(3)->text(), "Mew");
}

// Runs for both sheets, clicking in the species list or in the level list.
void TestSheets::clickOnTheSelectedRowShowsItsSlotAgain_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("inLevels");
    for (const char* sheet : {"Land", "Water"}) {
        QTest::addRow("%s species", sheet) << sheet << false;
        QTest::addRow("%s levels", sheet) << sheet << true;
    }
}

void TestSheets::clickOnTheSelectedRowShowsItsSlotAgain() {
    // The user typed over the editors, then clicks the row again: its slot is shown again.
    QFETCH(QString, sheet);
    QFETCH(bool, inLevels);
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi ui(editor.Window, sheet);
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(ui.Page);
    QListWidget* list = inLevels ? ui.LvlBox : ui.PkmnBox;
    ClickRow(list, 7);
    TypeSpecies(ui.PkmnCombo, "Mew");
    TypeLevel(ui.LvlEdit, 50);
    // The second click lands on an already selected row, so no change of selection fires; the slot
    // must still be shown again.
    ClickRow(list, 7);
    const EncounterSlot slot = ui.Block.Slot(7);
    QCOMPARE(ShownSpecies(ui.PkmnCombo), FindSpeciesIndex(slot.Species));
    QCOMPARE(ui.PkmnCombo->currentText(), SpeciesName(*FindSpeciesIndex(slot.Species)));
    QCOMPARE(ui.LvlEdit->value(), int(slot.Level));
    // Text typed into the editors is no edit until Replace is run.
    QVERIFY(!editor.Window.Document().IsModified());
}

// Each sheet and list is reached either by a click on row 3 or by the keyboard moving from row 2
// to row 3.
void TestSheets::listsStayInStep_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("inLevels");
    QTest::addColumn<bool>("byKeyboard");
    for (const char* sheet : {"Land", "Water"}) {
        QTest::addRow("%s species, mouse", sheet) << sheet << false << false;
        QTest::addRow("%s levels, mouse", sheet) << sheet << true << false;
        QTest::addRow("%s species, keyboard", sheet) << sheet << false << true;
        QTest::addRow("%s levels, keyboard", sheet) << sheet << true << true;
    }
}

void TestSheets::listsStayInStep() {
    QFETCH(QString, sheet);
    QFETCH(bool, inLevels);
    QFETCH(bool, byKeyboard);
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi ui(editor.Window, sheet);
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(ui.Page);
    QListWidget* picked = inLevels ? ui.LvlBox : ui.PkmnBox;
    QListWidget* other = inLevels ? ui.PkmnBox : ui.LvlBox;
    if (byKeyboard) {
        // Down from row 2 reaches the same row 3 that the mouse path clicks.
        ClickRow(picked, 2);
        QTest::keyClick(picked, Qt::Key_Down);
    } else {
        ClickRow(picked, 3);
    }
    QCOMPARE(picked->currentRow(), 3);
    // The other list selects the same row, so row i stays slot i in both lists.
    QCOMPARE(other->selectedItems(), QList<QListWidgetItem*>{other->item(3)});
    const EncounterSlot slot = ui.Block.Slot(3);
    QCOMPARE(ShownSpecies(ui.PkmnCombo), FindSpeciesIndex(slot.Species));
    QCOMPARE(ui.LvlEdit->value(), int(slot.Level));
    QVERIFY(!editor.Window.Document().IsModified());
}

// The lower-case row checks that names are matched regardless of case.
void TestSheets::replace_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("typed");
    QTest::newRow("land, typed") << "Land"
                                 << "Pidgey";
    QTest::newRow("land, any case") << "Land"
                                    << "pidgey";
    QTest::newRow("water, typed") << "Water"
                                  << "Pidgey";
}

void TestSheets::replace() {
    QFETCH(QString, sheet);
    QFETCH(QString, typed);
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi ui(editor.Window, sheet);
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(ui.Page);
    // A copy of the whole block, so the comparison below proves that only slot 1 changed.
    const EncounterBlock before = ui.Block;
    ClickRow(ui.PkmnBox, 1);
    TypeSpecies(ui.PkmnCombo, typed);
    TypeLevel(ui.LvlEdit, 100);
    QTest::mouseClick(ui.ReplaceBtn, Qt::LeftButton);

    EncounterBlock expected = before;
    // Code 0x24 is the code the sheet shows as Pidgey.
    expected.SetSlot(1, {100, 0x24});
    QCOMPARE(ui.Block, expected);
    QCOMPARE(ui.PkmnBox->item(1)->text(), "Pidgey");
    QCOMPARE(ui.LvlBox->item(1)->text(), "100");
    // The row stays picked, so that the next Replace edits the same slot.
    QCOMPARE(ui.PkmnBox->selectedItems(), QList<QListWidgetItem*>{ui.PkmnBox->item(1)});
    QCOMPARE(ui.LvlBox->selectedItems(), QList<QListWidgetItem*>{ui.LvlBox->item(1)});
    QVERIFY(ui.ReplaceBtn->isEnabled());
    // The other sheet is left with nothing picked.
    QVERIFY(NothingSelected(SheetUi(editor.Window, sheet == "Land" ? "Water" : "Land")));
    QCOMPARE(ui.PkmnCombo->currentText(), "Pidgey");
    QCOMPARE(ui.LvlEdit->value(), 100);
    QVERIFY(editor.Window.Document().IsModified());
    // The edit is in the image at once, its two bytes alone.
    QByteArray edited = editor.Original;
    // For land this is 0xE403: the rate byte, then slot 0's two bytes, then slot 1's level byte,
    // with its species byte right after.
    const qint32 slotAt = (sheet == "Land" ? 0xE400 : 0xE415) + EncounterBlock::LevelByte(1);
    edited[slotAt] = char(100);
    edited[slotAt + 1] = char(0x24);
    QCOMPARE(editor.Window.Document().Rom().Data(), edited);
}

// error is empty where Replace should do nothing and show no box; the code #031 is refused because
// the sheet shows that code as #31.
void TestSheets::replaceWithoutSlotOrSpecies_data() {
    QTest::addColumn<bool>("rowSelected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error"); // the error box's text; empty for none
    QTest::newRow("no row") << false << "Pidgey"
                            << "";
    QTest::newRow("no such species")
        << true << "Agumon" << QStringLiteral("No Pok\u00e9mon is named \"Agumon\"");
    QTest::newRow("part of a name")
        << true << "Pidg" << QStringLiteral("No Pok\u00e9mon is named \"Pidg\"");
    QTest::newRow("a code not as shown")
        << true << "#031" << QStringLiteral("No Pok\u00e9mon is named \"#031\"");
    QTest::newRow("empty text") << true << ""
                                << "";
    QTest::newRow("again, after a replace") << false << ""
                                            << "";
}

void TestSheets::replaceWithoutSlotOrSpecies() {
    QFETCH(bool, rowSelected);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi land(editor.Window, "Land");
    // This row first makes a real Replace and then saves, and then presses Replace again with
    // nothing typed.
    if (QTest::currentDataTag() == QLatin1String("again, after a replace")) {
        ClickRow(land.PkmnBox, 0);
        TypeLevel(land.LvlEdit, 99); // its own values would change no byte
        QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
        QVERIFY(editor.Window.Document().IsModified());
        // The lists were rebuilt with the row still picked, which the next Replace edits.
        QCOMPARE(land.PkmnBox->selectedItems(), QList<QListWidgetItem*>{land.PkmnBox->item(0)});
        // Saving clears the modified flag, so the check at the end sees only what the second
        // Replace does.
        editor.Window.SaveChosen();
        QVERIFY(!editor.Window.Document().IsModified());
    } else {
        if (rowSelected)
            ClickRow(land.PkmnBox, 2);
        TypeSpecies(land.PkmnCombo, typed);
    }
    const EncounterBlock before = land.Block;
    BoxSeen box;
    ModalAnswers answers;
    if (!error.isEmpty())
        answers.Box(QMessageBox::Ok, &box);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    // Zero pending answers means the queued error answer was used, so exactly the expected box
    // appeared.
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(box.Text, error);
    if (!error.isEmpty()) {
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Title, "Corvessa");
    }
    QCOMPARE(land.Block, before);
    QVERIFY(!editor.Window.Document().IsModified());
}

// downs counts the Down presses in the completion list before Enter; replaced is the name the slot
// should end up with.
void TestSheets::enterReplaces_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("inLevel"); // Enter in the level box, else in the species field
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs"); // in the completion list, before Enter
    QTest::addColumn<QString>("replaced");
    for (const char* sheet : {"Land", "Water"}) {
        QTest::addRow("%s, level", sheet) << sheet << true << "Mew" << 0 << "Mew";
        QTest::addRow("%s, species", sheet) << sheet << false << "Mew" << 0 << "Mew";
    }
    // A name that the completion list offers more of: the list is open at Enter.
    QTest::newRow("first offered") << "Land" << false << "lapr" << 0 << "Lapras";
    QTest::newRow("first of several") << "Land" << false << "pidgeo" << 0 << "Pidgeotto";
    QTest::newRow("highlighted") << "Water" << false << "pidg" << 2 << "Pidgeotto";
    // The typed text is already a full name, and Enter keeps it rather than a longer name that the
    // list also offers.
    QTest::newRow("a whole name beside longer ones") << "Land" << false << "mew" << 0 << "Mew";
}

void TestSheets::enterReplaces() {
    // Enter in either field runs Replace, with the name the completion list gives.
    QFETCH(QString, sheet);
    QFETCH(bool, inLevel);
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, replaced);
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi ui(editor.Window, sheet);
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(ui.Page);
    ClickRow(ui.PkmnBox, 4);
    // The level is kept, because where Enter goes to the species field the level must stay as
    // read.
    const quint8 level = ui.Block.Slot(4).Level;
    ui.PkmnCombo->setFocus();
    TypeSpecies(ui.PkmnCombo, typed);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    if (inLevel) {
        // The completion list is closed first, so that the Enter below reaches the level box
        // rather than the list.
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        ui.LvlEdit->setFocus();
        TypeLevel(ui.LvlEdit, 42);
    }
    PressEnter(inLevel ? static_cast<QWidget*>(ui.LvlEdit) : ui.PkmnCombo);
    // The expected slot takes the name's code from SpeciesIds, and level 42 only where it was
    // typed.
    const EncounterSlot slot{quint8(inLevel ? 42 : level),
                             SpeciesIds[*FindSpeciesByName(replaced)]};
    QCOMPARE(ui.Block.Slot(4), slot);
    QCOMPARE(ui.PkmnBox->item(4)->text(), replaced);
    QCOMPARE(ui.PkmnCombo->currentText(), replaced);
    // Enter must also close the completion list.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Exactly one undo step: Enter ran Replace once, not once for the list and again for the
    // field.
    QCOMPARE(editor.Window.Document().Steps().count(), 1);
    editor.Window.SaveChosen();
    // Slot 4's level byte is the block start plus 1 + 4 × 2 = 9, so 0xE409 for land and 0xE415 + 9
    // = 0xE41E for water.
    QCOMPARE(ReadFileBytes(editor.Rom).mid(sheet == "Land" ? 0xE409 : 0xE41E, 2),
             QByteArray().append(char(slot.Level)).append(char(slot.Species)));
}

// before names how the list came to have no selection: focus by Tab, a Replace, or a Ctrl+click
// that takes the selection back.
void TestSheets::firstDownSelectsSlot0_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("inLevels");
    QTest::addColumn<QString>("before"); // how the list came to have no selection
    for (const char* sheet : {"Land", "Water"}) {
        QTest::addRow("%s species, Tab", sheet) << sheet << false << "tab";
        QTest::addRow("%s levels, Tab", sheet) << sheet << true << "tab";
        QTest::addRow("%s species, after a Replace", sheet) << sheet << false << "replace";
        QTest::addRow("%s levels, selection taken back", sheet) << sheet << true << "ctrl+click";
    }
}

void TestSheets::firstDownSelectsSlot0() {
    QFETCH(QString, sheet);
    QFETCH(bool, inLevels);
    QFETCH(QString, before);
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi ui(editor.Window, sheet);
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(ui.Page);
    QListWidget* list = inLevels ? ui.LvlBox : ui.PkmnBox;
    QListWidget* other = inLevels ? ui.PkmnBox : ui.LvlBox;
    // After a Replace the row stays picked, so this row checks that Down goes on from it rather
    // than starting at row 0.
    if (before == "replace") {
        ClickRow(list, 5);
        TypeLevel(ui.LvlEdit, 77); // a Replace that changes nothing is no step
        QTest::mouseClick(ui.ReplaceBtn, Qt::LeftButton);
        // The row replaced stays picked, and Down goes on from it.
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(5)});
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 6);
        QCOMPARE(other->currentRow(), 6);
        return;
    } else if (before == "ctrl+click") {
        ClickRow(list, 5);
        // Ctrl+click on the selected row clears the selection.
        ClickRow(list, 5, Qt::ControlModifier);
    }
    // The focus comes by the keyboard, which makes row 0 the current row unselected.
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(NothingSelected(ui));
    // The first Down selects row 0, the current but unselected row, instead of moving on to row 1.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
    QCOMPARE(other->selectedItems(), QList<QListWidgetItem*>{other->item(0)});
    QCOMPARE(ui.PkmnCombo->currentText(), SpeciesName(*FindSpeciesIndex(ui.Block.Slot(0).Species)));
    QCOMPARE(ui.LvlEdit->value(), int(ui.Block.Slot(0).Level));
    // The next Down goes on as before.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(other->currentRow(), 1);
}

// With the row taken back by Ctrl+click, the Replace below must write nothing, even with the
// species editor still holding Mew.
void TestSheets::clickWithNoRowSelected() {
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi land(editor.Window, "Land");
    ClickRow(land.PkmnBox, 2);
    TypeSpecies(land.PkmnCombo, "Mew");
    // Ctrl+click takes the selection back: the other list follows, the editors stay.
    ClickRow(land.PkmnBox, 2, Qt::ControlModifier);
    QVERIFY(NothingSelected(land));
    QCOMPARE(land.PkmnCombo->currentText(), "Mew");
    // Clicking Replace with no row picked makes no change to the document.
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    QVERIFY(!editor.Window.Document().IsModified());
}

void TestSheets::rateSliderEdits_data() {
    QTest::addColumn<QString>("sheet");
    QTest::newRow("land") << "Land";
    QTest::newRow("water") << "Water";
}

void TestSheets::rateSliderEdits() {
    QFETCH(QString, sheet);
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi ui(editor.Window, sheet);
    const int rate = ui.Block.Rate();
    // One step right raises both the rate and the slider by 1, with the caption and the tooltip
    // following.
    QTest::keyClick(ui.RateTrack, Qt::Key_Right);
    QCOMPARE(int(ui.Block.Rate()), rate + 1);
    QCOMPARE(ui.Percent->text(), QString::number(100.0 * (rate + 1) / 256, 'f', 1) + '%');
    QCOMPARE(ui.RateTrack->toolTip(), QString("Rate %1 of 256").arg(rate + 1));
    QVERIFY(editor.Window.Document().IsModified());
    // Home moves the slider to its minimum of 1, so the rate becomes 1 and 1/256 shows as 0.4%.
    QTest::keyClick(ui.RateTrack, Qt::Key_Home);
    QCOMPARE(int(ui.Block.Rate()), 1);
    QCOMPARE(ui.Percent->text(), "0.4%");
    QCOMPARE(ui.RateTrack->toolTip(), "Rate 1 of 256");
}

// The row replaced stays picked, so that Enter or Replace edits the same slot again; Replace
// waits while no row is picked.
void TestSheets::replaceKeepsTheRow() {
    // Three Replaces on slot 0, two by Enter and one by the button, and then one Enter with the
    // row taken back.
    Editor editor(Fixture());
    PickMap(editor.Window, BothMap);
    const SheetUi land(editor.Window, "Land");
    // True when only row 0 is selected in the given list.
    const auto picked = [](const QListWidget* list) {
        return list->selectedItems() == QList<QListWidgetItem*>{list->item(0)};
    };
    // Replace starts disabled because no row is picked after loading.
    QVERIFY(!land.ReplaceBtn->isEnabled());
    ClickRow(land.PkmnBox, 0);
    QVERIFY(land.ReplaceBtn->isEnabled());
    land.LvlEdit->setFocus();
    TypeLevel(land.LvlEdit, 50);
    // Enter in the level box runs Replace on the picked row.
    PressEnter(land.LvlEdit);
    QCOMPARE(land.Block.Slot(0).Level, quint8(50));
    QVERIFY(picked(land.PkmnBox) && picked(land.LvlBox));
    QVERIFY(land.ReplaceBtn->isEnabled());

    TypeLevel(land.LvlEdit, 12);
    PressEnter(land.LvlEdit);
    QCOMPARE(land.Block.Slot(0).Level, quint8(12));
    QCOMPARE(land.LvlBox->item(0)->text(), "12");
    TypeSpecies(land.PkmnCombo, "Zubat");
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    QCOMPARE(land.Block.Slot(0), (EncounterSlot{12, SpeciesIds[41]}));
    QVERIFY(picked(land.PkmnBox) && picked(land.LvlBox));
    // Three steps: level 50, level 12, then Zubat, each of which changed a byte.
    QCOMPARE(editor.Window.Document().Steps().count(), 3);

    // The row taken back: Replace is disabled, and Enter edits nothing.
    ClickRow(land.PkmnBox, 0, Qt::ControlModifier);
    QVERIFY(NothingSelected(land));
    QVERIFY(!land.ReplaceBtn->isEnabled());
    TypeLevel(land.LvlEdit, 30);
    PressEnter(land.LvlEdit);
    // Slot 0 keeps the level 12 and no step is added, so Enter with no row picked edits nothing.
    QCOMPARE(land.Block.Slot(0).Level, quint8(12));
    QCOMPARE(editor.Window.Document().Steps().count(), 3);
}

// QTEST_MAIN makes the main function that creates the application and runs every test slot.
QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
