// The image's own species in the window: a hack's set in the drop-downs, code 0 refused and
// replaced, kana typed in either script, English names offered, and why names are English.
#include "corvessa.h"
#include "dex_hack_fixture.h"
#include "hack_fixture.h"
#include "named_release_fixture.h"
#include "window_driver.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace corvessa;

namespace {

// Kana come from the input method, committed as it commits them.
void CommitText(QComboBox* combo, const QString& text) {
    // Selecting all first makes the committed string replace what the field shows instead of being
    // inserted beside it, as TypeSpecies does for typed keys.
    combo->lineEdit()->selectAll();
    // A commit with no preedit text hands the whole string over at once, the way an input method
    // ends a composition.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(combo->lineEdit(), &commit);
}

// setCurrentRow returns false past the last row, so the loop collects exactly the completions
// offered for the field's current text, in the completer's order.
QStringList Offered(const QComboBox* combo) {
    QCompleter* completer = combo->completer();
    QStringList offered;
    for (int row = 0; completer->setCurrentRow(row); ++row)
        offered << completer->currentIndex().data(Qt::DisplayRole).toString();
    return offered;
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class TestWindowSpecies : public QObject {
    Q_OBJECT
  private slots:
    void dropDownsHoldTheImagesSpecies();
    void missingnoRefused();
    void slotOfCodeZeroReplaced();
    void hiraganaMatchesKatakana();
    void englishNamesOffered();
    void hackLabelTellsWhyNamesAreEnglish();
};

// A bare window and then an opened hack each give the drop-down a different set: 151 Kanto species
// without Missingno first, then the hack's own count.
void TestWindowSpecies::dropDownsHoldTheImagesSpecies() {
    {
        TCorvessa window;
        const QStringList items = Items(Control<QComboBox>(window, "LandSpeciesCombo"));
        QCOMPARE(items.size(), 151);
        QCOMPARE(items.first(), "Bulbasaur");
        QVERIFY(!items.contains("Missingno"));
    }
    Editor editor(dex_hack::DexHack());
    PickMap(editor.Window, hack::Route1);
    const SheetUi land(editor.Window, "Land");
    QCOMPARE(land.Rows(land.PkmnBox).mid(0, 2), (QStringList{"Pidgey", "Rattata"}));
    const QStringList items = Items(land.PkmnCombo);
    QCOMPARE(items.size(), dex_hack::Species);
    // Item n-1 holds species code n, so Kodaking's name sits one below its code.
    QCOMPARE(items[dex_hack::Kodaking - 1], "Kodaking");
    // Its own species replaces a slot with its own code.
    ClickRow(land.PkmnBox, 1);
    TypeSpecies(land.PkmnCombo, "Kodaking");
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    // The slot keeps its level 4 and stores the hack's own code for Kodaking.
    QCOMPARE(land.Block.Slot(1), (EncounterSlot{4, quint8(dex_hack::Kodaking)}));
    QCOMPARE(land.PkmnBox->item(1)->text(), "Kodaking");
    TypeSpecies(land.PkmnCombo, "Slowpoke");
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    // A Kanto name typed into a hack also stores that hack's code, not the standard one.
    QCOMPARE(land.Block.Slot(1), (EncounterSlot{4, quint8(dex_hack::Slowpoke)}));
}

void TestWindowSpecies::missingnoRefused() {
    RomBuilder red('R', 0x10000);
    red.Pointer(1, 0xD300).Block(0xD300, 25, FullSlots());
    Editor editor(red);
    PickMap(editor.Window, 1);
    const SheetUi land(editor.Window, "Land");
    const EncounterSlot before = land.Block.Slot(0);
    ClickRow(land.PkmnBox, 0);
    TypeSpecies(land.PkmnCombo, "Missingno");
    BoxSeen box;
    ModalAnswers answers;
    // The answer is queued before the click, because the refusal box is modal; ModalAnswers' timer
    // presses Ok and records what the box showed.
    answers.Box(QMessageBox::Ok, &box);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    QTRY_VERIFY(box.Shown);
    QVERIFY2(box.Text.contains("\"Missingno\" is no species: code 0 is the glitch Missingno"),
             qPrintable(box.Text));
    // After the refusal the slot's bytes are unchanged.
    QCOMPARE(land.Block.Slot(0), before);
}

void TestWindowSpecies::slotOfCodeZeroReplaced() {
    RomBuilder red('R', 0x10000);
    // Slot 0 holds code 0 at level 5 and slot 1 holds SpeciesIds[16], Pidgey, at level 6.
    red.Pointer(1, 0xD300).Block(0xD300, 25, {{5, 0}, {6, SpeciesIds[16]}});
    Editor editor(red);
    PickMap(editor.Window, 1);
    const SheetUi land(editor.Window, "Land");
    QCOMPARE(land.PkmnBox->item(0)->text(), "code 0 (no species)");
    // Its level changes alone, and then a species replaces it.
    ClickRow(land.PkmnBox, 0);
    QCOMPARE(land.PkmnCombo->currentText(), "code 0 (no species)");
    TypeLevel(land.LvlEdit, 7);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    // The field still shows "code 0 (no species)", yet Replace keeps code 0 and changes only the
    // level from 5 to 7, while the typed name "Missingno" is refused.
    QCOMPARE(land.Block.Slot(0), (EncounterSlot{7, 0}));
    TypeSpecies(land.PkmnCombo, "Pidgey");
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    QCOMPARE(land.Block.Slot(0), (EncounterSlot{7, SpeciesIds[16]}));
    QCOMPARE(land.PkmnBox->item(0)->text(), "Pidgey");
}

void TestWindowSpecies::hiraganaMatchesKatakana() {
    named_release::NamedRelease japanese = named_release::Japanese;
    // Dex number 25's stored name becomes katakana, so only a kana-folding match can offer it for
    // hiragana input.
    japanese.Stored[25] = QStringLiteral("ピカチュウ");
    Editor editor(named_release::Fixture(japanese));
    PickMap(editor.Window, named_release::Route1);
    const SheetUi land(editor.Window, "Land");
    land.PkmnCombo->setFocus();
    CommitText(land.PkmnCombo, QStringLiteral("ぴか"));
    QVERIFY2(Offered(land.PkmnCombo).contains("ピカチュウ"),
             qPrintable(Offered(land.PkmnCombo).join(", ")));
    ClickRow(land.PkmnBox, 1);
    CommitText(land.PkmnCombo, QStringLiteral("ぴかちゅう"));
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    // The hiragana name stores the code for dex number 25, keeping the slot's level 4, and the
    // list shows the katakana spelling.
    QCOMPARE(land.Block.Slot(1), (EncounterSlot{4, SpeciesIds[25]}));
    QCOMPARE(land.PkmnBox->item(1)->text(), "ピカチュウ");
}

void TestWindowSpecies::englishNamesOffered() {
    Editor editor(named_release::Fixture(named_release::German));
    PickMap(editor.Window, named_release::Route1);
    const SheetUi land(editor.Window, "Land");
    land.PkmnCombo->setFocus();
    TypeSpecies(land.PkmnCombo, "clefa");
    // Both lowercase prefixes match, so the match ignores case.
    QCOMPARE(Offered(land.PkmnCombo), (QStringList{"Clefairy", "Clefable"}));
    TypeSpecies(land.PkmnCombo, "pie");
    QVERIFY(Offered(land.PkmnCombo).contains("Piepi"));
    // With the English names shown, the image's are offered too.
    Control<QAction>(editor.Window, "EnglishNamesAction")->trigger();
    TypeSpecies(land.PkmnCombo, "taub");
    QCOMPARE(Offered(land.PkmnCombo), QStringList{"Taubsi"});
}

void TestWindowSpecies::hackLabelTellsWhyNamesAreEnglish() {
    Editor editor(hack::HackOfRed());
    const QString tip = Control<QLabel>(editor.Window, "GameNameLabel")->toolTip();
    // A hack of Red gets a tooltip on the game name saying why English names are shown.
    QVERIFY2(tip.contains("English names: "), qPrintable(tip));
}

QTEST_MAIN(TestWindowSpecies)
#include "tst_window_species.moc"
