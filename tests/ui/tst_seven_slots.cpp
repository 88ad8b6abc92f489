// The window on a hack whose tables hold seven slots: a row and a chance for each, and an edit
// that writes the slot's own bytes.
#include "seven_slot_fixture.h"
#include "species/species_table.h"
#include "window_driver.h"

#include <QUndoStack>

using namespace corvessa;

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name, which reads them with QFETCH.
class TestSevenSlots : public QObject {
    Q_OBJECT
  private slots:
    void rowsAndChances_data();
    void rowsAndChances();
    void replaceWritesTheSlotsBytes();
};

// Each row gives the levels that the sheet's seven rows should show, in slot order.
void TestSevenSlots::rowsAndChances_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("levels");
    QTest::newRow("land") << "Land" << QStringList{"3", "3", "4", "4", "2", "5", "6"};
    QTest::newRow("water") << "Water" << QStringList{"15", "15", "20", "20", "25", "30", "35"};
}

void TestSevenSlots::rowsAndChances() {
    QFETCH(QString, sheet);
    QFETCH(QStringList, levels);
    Editor editor(sevenslot::SevenSlotHack(), QStringLiteral("hack.gb"));
    PickMap(editor.Window, sevenslot::Route1);
    const SheetUi ui(editor.Window, sheet);
    // The tab is made current first, because Qt's isVisible is true only when every ancestor is
    // shown, so the chance labels' visibility checked below means something only on the page in
    // front.
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(ui.Page);
    QCOMPARE(ui.Rows(ui.LvlBox), levels);
    QCOMPARE(ui.PkmnBox->count(), 7);
    // The water table starts 0x0F bytes after the land one: 15 is one rate byte plus seven slots
    // of two bytes each.
    QCOMPARE(ui.Offset->text(),
             sheet == "Land" ? QStringLiteral("$42000") : QStringLiteral("$4200F"));
    const QStringList percents = {"20%", "20%", "15%", "15%", "10%", "10%", "10%"};
    // Every chance label up to MaxSlots is checked, so labels past the seventh must be hidden
    // rather than showing a chance for a slot that does not exist.
    for (int slot = 0; slot < MaxSlots; ++slot) {
        const auto* chance = Control<QLabel>(
            editor.Window, qPrintable(sheet + "Chance" + QString::number(slot + 1)));
        QCOMPARE(chance->isVisible(), slot < 7);
        if (slot < 7)
            QCOMPARE(chance->text(), percents[slot]);
    }
}

void TestSevenSlots::replaceWritesTheSlotsBytes() {
    const RomBuilder rom = sevenslot::SevenSlotHack();
    Editor editor(rom, QStringLiteral("hack.gb"));
    PickMap(editor.Window, sevenslot::Route1);
    const SheetUi water(editor.Window, "Water");
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(water.Page);
    // Row 6 is the seventh and last slot of the water table.
    ClickRow(water.PkmnBox, 6);
    TypeSpecies(water.PkmnCombo, "Mew");
    TypeLevel(water.LvlEdit, 50);
    QTest::mouseClick(water.ReplaceBtn, Qt::LeftButton);
    QCOMPARE(water.Rows(water.LvlBox).last(), "50");
    // People count slots from 1.
    QCOMPARE(editor.Window.Document().Steps().undoText(), "Replace Map 12 water slot 7");
    editor.Window.SaveChosen();
    QByteArray expected = rom.Data();
    // The offset of 13 is one rate byte plus six slots of two bytes, so it lands on slot 6's level
    // byte, and the species byte follows it at 14.
    expected[sevenslot::Route1Water + 13] = char(50);
    // The typed name Mew is written as the code at index 151 of SpeciesIds.
    expected[sevenslot::Route1Water + 14] = char(SpeciesIds[151]);
    QCOMPARE(ReadFileBytes(editor.Rom), expected);
}

QTEST_MAIN(TestSevenSlots)
#include "tst_seven_slots.moc"
