// Undo and Redo: each kind of step, across map changes, back to the saved state, after Open,
// and the keys inside text fields.
#include "cartridge_fixture.h"
#include "edit_fixture.h"
#include "species/species_table.h"
#include "window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QMap>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

using namespace corvessa;
using namespace edit_fixture;

namespace {

enum class Step { Replace, RateKeys, RateDrag, TwoDrags };

QAction* Undo(const TCorvessa& window) {
    return Control<QAction>(window, "UndoAction");
}

QAction* Redo(const TCorvessa& window) {
    return Control<QAction>(window, "RedoAction");
}

template <typename T> T* Part(const TCorvessa& window, const QString& sheet, const char* role) {
    return Control<T>(window, qPrintable(sheet + QLatin1String(role)));
}

// The user replaces slot of sheet ("Land", "Water" or "Fishing") with a level-77 Mew.
void ReplaceSlot(TCorvessa& window, const QString& sheet, int slot) {
    // The sheet's tab is made current first, so that its list, editors and button are the shown
    // ones when they are clicked and typed into.
    Control<QTabWidget>(window, "TableTabs")->setCurrentWidget(Part<QWidget>(window, sheet, "Tab"));
    ClickRow(Part<QListWidget>(window, sheet, "SpeciesList"), slot);
    TypeSpecies(Part<QComboBox>(window, sheet, "SpeciesCombo"), "Mew");
    TypeLevel(Part<QSpinBox>(window, sheet, "LevelSpin"), 77);
    // Replace runs only after the row is picked and both editors are filled, so the new step
    // carries the typed species and level.
    QTest::mouseClick(Part<QPushButton>(window, sheet, "ReplaceButton"), Qt::LeftButton);
}

// The user presses the slider's handle, drags it right by dx pixels in a few moves, and
// lets go.
void DragSlider(QSlider* slider, int dx) {
    // Every press, move and release is placed relative to the handle's own position, so the drag
    // works wherever the current rate puts the handle.
    const QPoint handle = SliderHandle(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    // Intermediate points use integer division: dx of 40 moves to 10, 20, 30 and 40, and dx of 20
    // moves to 5, 10, 15 and 20, before the release at exactly dx.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(slider, handle + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(dx, 0));
}

void DoStep(TCorvessa& window, const QString& sheet, Step step) {
    Control<QTabWidget>(window, "TableTabs")->setCurrentWidget(Part<QWidget>(window, sheet, "Tab"));
    // Only the rate steps need the slider; for Replace the pointer stays null and is never used.
    auto* slider = step == Step::Replace ? nullptr : Part<QSlider>(window, sheet, "RateSlider");
    switch (step) {
    case Step::Replace:
        // Replace always uses row index 2, which the history names one-based: eachStep_data
        // expects "Replace Route 1 land slot 3" for the Land row.
        ReplaceSlot(window, sheet, 2);
        break;
    case Step::RateKeys:
        // Two separate key presses on the slider. eachStep_data gives this case two steps, so each
        // key must leave its own history entry.
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_PageUp);
        break;
    case Step::RateDrag:
        // A single press, move and release. eachStep_data expects this to make exactly one step,
        // however many moves the drag contains.
        DragSlider(slider, 40);
        break;
    case Step::TwoDrags:
        // The two drags go in opposite directions, 20 pixels right and then 40 left, and
        // eachStep_data expects two steps, one for each release.
        DragSlider(slider, 20);
        DragSlider(slider, -40);
        break;
    }
}

// What the user sees of a sheet: its species and level rows, and its rate caption.
QStringList Shown(const TCorvessa& window, const QString& sheet) {
    // The list gathers every species row first and then every level row, so a change to either
    // list, or to their order, makes the whole list compare unequal.
    QStringList shown;
    for (const char* role : {"SpeciesList", "LevelList"}) {
        const auto* list = Part<QListWidget>(window, sheet, role);
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
    }
    // Only the Fishing sheet adds no rate caption. The other sheets append their caption last, so
    // a rate step shows up in the comparison.
    if (sheet != QLatin1String("Fishing"))
        shown << Part<QLabel>(window, sheet, "RatePercent")->text();
    return shown;
}

// The image as a Save would write it now.
QByteArray ToBeSaved(const TCorvessa& window) {
    // This reads the document's in-memory image, not the file on disk, so a comparison with
    // editor.Original checks what a Save would write at this moment.
    return window.Document().Rom().Data();
}

int ShownMap(const TCorvessa& window) {
    // The combo's current index is compared directly with map numbers such as Route1, so the index
    // must equal the map number.
    return Control<QComboBox>(window, "MapCombo")->currentIndex();
}

// Fills the Randomize dialog with a seed, and presses OK.
ModalAnswers::Answer Randomize(const QString& seed) {
    // The returned callable runs on the modal once it is shown. selectAll comes before typing so
    // the seed replaces whatever the field already holds instead of being appended to it.
    return [seed](QWidget* modal) {
        auto* seedEdit = Control<QLineEdit>(*modal, "Seed1");
        seedEdit->selectAll();
        QTest::keyClicks(seedEdit, seed);
        // OK is pressed through the dialog's button box, so the dialog closes the same way a
        // user's click would close it.
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
}

} // namespace

// Registering Step with the meta-type system lets addColumn and QFETCH carry it as a data column.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestUndo : public QObject {
    Q_OBJECT
  private slots:
    void editMenu();
    void eachStep_data();
    void eachStep();
    void randomizeIsOneStep();
    void undoAcrossAMapChange_data();
    void undoAcrossAMapChange();
    void redoAcrossAMapChange();
    void undoAndRedoKeepOtherMapsSteps();
    void noAfterAFailedSave();
    void noKeepsTheSavedState_data();
    void noKeepsTheSavedState();
    void undoShowsTheStepsSheet_data();
    void undoShowsTheStepsSheet();
    void replaceWithTheSameValuesIsNoStep_data();
    void replaceWithTheSameValuesIsNoStep();
    void savedState_data();
    void savedState();
    void openClearsTheHistory_data();
    void openClearsTheHistory();
    void keys_data();
    void keys();
};

// A new window with no document must show Undo, Redo, a separator, then the find and randomize
// actions, with both history actions disabled.
void TestUndo::editMenu() {
    TCorvessa window;
    const QList<QAction*> entries = Control<QMenu>(window, "Edit1")->actions();
    // This size check comes before the indexing below, so a short menu fails the test instead of
    // indexing past the end.
    QVERIFY(entries.size() >= 5);
    QCOMPARE(entries[0], Undo(window));
    QCOMPARE(entries[1], Redo(window));
    QVERIFY(entries[2]->isSeparator());
    QCOMPARE(entries[3]->objectName(), "FindSpeciesAction");
    QCOMPARE(entries[4]->objectName(), "RandomizeAction");
    QCOMPARE(Undo(window)->text(), "&Undo");
    QCOMPARE(Redo(window)->text(), "&Redo");
    QCOMPARE(Undo(window)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    // Redo has two shortcuts in a fixed order, Ctrl+Shift+Z before Ctrl+Y. keys_data tries both.
    QCOMPARE(Redo(window)->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    QVERIFY(!Undo(window)->isEnabled());
    QVERIFY(!Redo(window)->isEnabled());
}

void TestUndo::eachStep_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("map");
    QTest::addColumn<Step>("step");
    // The steps column is the number of history entries the step should make, so it is also the
    // number of Undo and Redo triggers eachStep performs.
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("text");
    QTest::newRow("land, Replace")
        << "Land" << int(Route1) << Step::Replace << 1 << "Replace Route 1 land slot 3";
    QTest::newRow("water, Replace")
        << "Water" << int(Route1) << Step::Replace << 1 << "Replace Route 1 water slot 3";
    QTest::newRow("fishing, Replace")
        << "Fishing" << int(Route12) << Step::Replace << 1 << "Replace Route 12 fishing entry 3";
    QTest::newRow("land rate, two keys")
        << "Land" << int(Route1) << Step::RateKeys << 2 << "Rate Route 1 land";
    QTest::newRow("water rate, two keys")
        << "Water" << int(Route1) << Step::RateKeys << 2 << "Rate Route 1 water";
    QTest::newRow("land rate, a drag")
        << "Land" << int(Route2) << Step::RateDrag << 1 << "Rate Route 2 land";
    QTest::newRow("water rate, a drag")
        << "Water" << int(Route1) << Step::RateDrag << 1 << "Rate Route 1 water";
    QTest::newRow("land rate, two drags")
        << "Land" << int(Route1) << Step::TwoDrags << 2 << "Rate Route 1 land";
}

void TestUndo::eachStep() {
    QFETCH(QString, sheet);
    QFETCH(int, map);
    QFETCH(Step, step);
    QFETCH(int, steps);
    QFETCH(QString, text);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, map);
    const QStringList before = Shown(window, sheet);
    DoStep(window, sheet, step);
    const QStringList after = Shown(window, sheet);
    // The image as it stands after the step is kept for the end of the test, where the saved file
    // must equal it byte for byte.
    const QByteArray edited = ToBeSaved(window);
    QVERIFY(after != before);
    QVERIFY(edited != editor.Original);
    // The caption is "&Undo " followed by the step's description, for example "&Undo Rate Route 2
    // land" after a drag on Route 2.
    QCOMPARE(Undo(window)->text(), "&Undo " + text);
    // Doing a new step leaves nothing to redo.
    QVERIFY(!Redo(window)->isEnabled());

    // Each step is undone by one Undo; the image waits for a commit all the while.
    for (int i = 0; i < steps; ++i) {
        // Undo must still be enabled before each of the `steps` triggers, so a step that made
        // fewer entries fails here. If it made more, Undo is still enabled after the loop and the
        // check below fails.
        QVERIFY(Undo(window)->isEnabled());
        Undo(window)->trigger();
    }
    QVERIFY(!Undo(window)->isEnabled());
    QCOMPARE(Shown(window, sheet), before);
    QCOMPARE(ToBeSaved(window), editor.Original);
    // Undoing back to the opened bytes also clears the modified flag, not just the shown values.
    QVERIFY(!window.Document().IsModified());
    QCOMPARE(Redo(window)->text(), "&Redo " + text);
    QCOMPARE(window.Document().Rom().Data(), editor.Original);

    for (int i = 0; i < steps; ++i) {
        QVERIFY(Redo(window)->isEnabled());
        Redo(window)->trigger();
    }
    QVERIFY(!Redo(window)->isEnabled());
    QCOMPARE(Shown(window, sheet), after);
    // Once the steps are redone the document is modified again. Save writes it to editor.Rom, and
    // the file must then hold the edited image.
    QVERIFY(window.Document().IsModified());
    window.SaveChosen();
    QCOMPARE(ReadFileBytes(editor.Rom), edited);
}

// Randomize... after a Replace: one step, whose undo keeps the Replace, which is undone next.
void TestUndo::randomizeIsOneStep() {
    // This test uses the cartridge layout from cartridge_fixture instead of Fixture().
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    const QStringList before = Shown(window, "Land");
    ReplaceSlot(window, "Land", 0);
    const QStringList replaced = Shown(window, "Land");
    const QByteArray edited = ToBeSaved(window);
    ModalAnswers answers;
    // Answers are used in the order they are queued: first the Randomize dialog gets seed "42",
    // then the message box shown after the run gets Ok.
    answers.Then(Randomize("42"));
    answers.Box(QMessageBox::Ok); // what the run did
    Control<QAction>(window, "RandomizeAction")->trigger();
    // Zero pending means both queued answers were used, so both modals appeared.
    QCOMPARE(answers.Pending(), 0);
    const QByteArray drawn = window.Document().Rom().Data();
    const QStringList randomized = Shown(window, "Land");
    QVERIFY(randomized != replaced && drawn != edited);
    QCOMPARE(Undo(window)->text(), "&Undo Randomize");

    Undo(window)->trigger();
    QCOMPARE(window.Document().Rom().Data(), edited);
    QCOMPARE(Shown(window, "Land"), replaced);
    QVERIFY(!window.Document().IsModified());
    // This Replace was on row 0, so its caption reads "slot 1".
    QCOMPARE(Undo(window)->text(), "&Undo Replace Route 1 land slot 1");
    Undo(window)->trigger();
    QCOMPARE(window.Document().Rom().Data(), editor.Original);
    QCOMPARE(Shown(window, "Land"), before);
    QVERIFY(!Undo(window)->isEnabled());

    Redo(window)->trigger();
    QCOMPARE(Shown(window, "Land"), replaced);
    // Redoing the Replace makes the image differ from the file again, so the document is modified.
    QVERIFY(window.Document().IsModified());
    Redo(window)->trigger();
    QCOMPARE(window.Document().Rom().Data(), drawn);
    QCOMPARE(Shown(window, "Land"), randomized);
    // With both steps redone, the test expects the document to be unmodified once more.
    QVERIFY(!window.Document().IsModified());
    // Back at the file's content, nothing is asked at the close.
    Undo(window)->trigger();
    Undo(window)->trigger();
    // After the two undos the image is back at the file's content. Cancel is queued as a trap: if
    // the close asked, Cancel would keep the window visible and leave nothing pending.
    answers.Box(QMessageBox::Cancel);
    window.close();
    QVERIFY(!window.isVisible());
    // The Cancel still pending proves the close asked nothing.
    QCOMPARE(answers.Pending(), 1);
}

void TestUndo::undoAcrossAMapChange_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes keeps the step") << QMessageBox::Yes;
    QTest::newRow("No drops it") << QMessageBox::No;
}

void TestUndo::undoAcrossAMapChange() {
    QFETCH(QMessageBox::StandardButton, answer);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    const QStringList before = Shown(window, "Land");
    ReplaceSlot(window, "Land", 2);
    const QStringList after = Shown(window, "Land");
    const QByteArray edited = ToBeSaved(window);
    // QuestionAnswers answers the window's save-changes question and counts how often it is asked.
    QuestionAnswers answers(window);
    answers.SaveChanges(answer);
    // Changing map with a pending step asks about it. With Yes the step stays in the image and the
    // history; with No it is dropped and the history is emptied, which the No branch checks.
    PickMap(window, Route2);
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(ShownMap(window), int(Route2));
    if (answer == QMessageBox::No) {
        QVERIFY(!Undo(window)->isEnabled());
        QVERIFY(!Redo(window)->isEnabled());
        QCOMPARE(window.Document().Rom().Data(), editor.Original);
        // After No there is nothing to save, so the close must not ask; the queued Cancel would
        // keep the window open if it did.
        answers.SaveChanges(QMessageBox::Cancel);
        window.close();
        QVERIFY(!window.isVisible());
        return;
    }
    QCOMPARE(window.Document().Rom().Data(), edited);
    QCOMPARE(Undo(window)->text(), "&Undo Replace Route 1 land slot 3");

    // Route 1 is shown first, with no question, then its step is undone, in the image too.
    Undo(window)->trigger();
    QCOMPARE(ShownMap(window), int(Route1));
    // This checks that the document's current map moved back as well, not just the combo.
    QCOMPARE(window.Document().CurrentMap().DataOffset, 0xE400);
    QCOMPARE(Shown(window, "Land"), before);
    QCOMPARE(window.Document().Rom().Data(), editor.Original);
    QVERIFY(!window.Document().IsModified());
    QCOMPARE(answers.Pending(), 0);

    // Redone, it is the shown map's edit again: No at the next map change drops it.
    Redo(window)->trigger();
    QCOMPARE(Shown(window, "Land"), after);
    QVERIFY(window.Document().IsModified());
    // Once redone, the step is again the shown map's pending edit, so the next map change asks,
    // and No removes it from the image and the history.
    answers.SaveChanges(QMessageBox::No);
    PickMap(window, Route2);
    QCOMPARE(answers.Pending(), 0);
    QVERIFY(!Undo(window)->isEnabled());
    QVERIFY(!Redo(window)->isEnabled());
    QCOMPARE(window.Document().Rom().Data(), editor.Original);
}

// Route 1's step is redone, so Route 1 holds an edit when the redo of Route 2's step shows
// Route 2: nothing is asked, and Route 1's step stays, in the image and the history.
void TestUndo::redoAcrossAMapChange() {
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    ReplaceSlot(window, "Land", 2);
    QuestionAnswers answers(window);
    answers.SaveChanges(QMessageBox::Yes);
    PickMap(window, Route2);
    const QStringList route2Before = Shown(window, "Land");
    ReplaceSlot(window, "Land", 3);
    const QStringList route2After = Shown(window, "Land");
    const QByteArray bothEdited = ToBeSaved(window);
    // The first undo reverses Route 2's step, and the second reverses Route 1's, which shows Route
    // 1.
    Undo(window)->trigger();
    Undo(window)->trigger();
    QCOMPARE(ShownMap(window), int(Route1));
    // Redoing Route 1's step leaves Route 1 holding a pending edit.
    Redo(window)->trigger();
    QVERIFY(window.Document().IsModified());

    Redo(window)->trigger();
    // The count is still 1 from the first map change: the redo that moved to Route 2 did not ask
    // about Route 1's pending edit.
    QCOMPARE(answers.SaveChangesAsked, 1);
    QCOMPARE(answers.Unanswered, 0);
    QCOMPARE(ShownMap(window), int(Route2));
    QCOMPARE(Shown(window, "Land"), route2After);
    QVERIFY(window.Document().IsModified());
    QCOMPARE(window.Document().Rom().Data(), bothEdited);
    Undo(window)->trigger();
    QCOMPARE(Shown(window, "Land"), route2Before);
    QCOMPARE(Undo(window)->text(), "&Undo Replace Route 1 land slot 3");
    // Both Replace steps are still in the history: the one left to redo and Route 1's below it.
    QCOMPARE(window.Document().Steps().count(), 2);
}

// On a cartridge's layout: two steps on Route 1, Yes, one on Route 2, then four undos and four
// redos by their keys. Nothing is asked, no step is lost, and each map keeps its edits.
void TestUndo::undoAndRedoKeepOtherMapsSteps() {
    const cartridge_fixture::Cartridge cart = cartridge_fixture::MakeCartridge();
    // On the cartridge layout these numbers serve both as combo indexes and as arguments to
    // OffsetOf.
    constexpr int Route1Map = 12;
    constexpr int Route2Map = 13;
    Editor editor(cart.Rom);
    TCorvessa& window = editor.Window;
    QuestionAnswers answers(window);
    const SheetUi land(window, "Land");
    // This Replace changes only the species and keeps the row's current level.
    const auto replace = [&](int slot, const QString& species) {
        ClickRow(land.PkmnBox, slot);
        TypeSpecies(land.PkmnCombo, species);
        QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    };
    PickMap(window, Route1Map);
    // Route 1 gets three steps, a Replace and two key steps. Route 2 adds one more after Yes, for
    // four in total, which is why four undos and four redos follow.
    replace(2, "Onix");
    QTest::keyClick(land.RateTrack, Qt::Key_Right);
    QTest::keyClick(land.RateTrack, Qt::Key_Right);
    answers.SaveChanges(QMessageBox::Yes);
    PickMap(window, Route2Map);
    replace(0, "Zubat");
    const QByteArray edited = ToBeSaved(window);
    // The offset of map 12's block in the image. Its first byte after the two Right keys, and the
    // species byte of slot 2, are compared with fixed expected values.
    const qint32 route1 = cart.OffsetOf(Route1Map);
    QCOMPARE(quint8(edited[route1]), quint8(27));
    QCOMPARE(quint8(edited[route1 + EncounterBlock::SpeciesByte(2)]), SpeciesIds[95]);

    auto* maps = Control<QComboBox>(window, "MapCombo");
    // Key sequences need an active window and a focus widget. The map combo is not a text field,
    // so the shortcuts reach the window's actions.
    QApplication::setActiveWindow(&window);
    maps->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i)
        QTest::keySequence(QApplication::focusWidget(), QKeySequence("Ctrl+Z"));
    QCOMPARE(ShownMap(window), Route1Map);
    QCOMPARE(ToBeSaved(window), editor.Original);
    for (int i = 0; i < 4; ++i)
        QTest::keySequence(QApplication::focusWidget(), QKeySequence("Ctrl+Y"));
    // Redoing across both maps asks no new question; the single count comes from the earlier map
    // change.
    QCOMPARE(answers.SaveChangesAsked, 1);
    QCOMPARE(answers.Unanswered, 0);
    QCOMPARE(ShownMap(window), Route2Map);
    QCOMPARE(land.PkmnBox->item(0)->text(), "Zubat");
    QCOMPARE(ToBeSaved(window), edited);
    QCOMPARE(window.Document().Steps().count(), 4);
    QVERIFY(!Redo(window)->isEnabled());
    QCOMPARE(Undo(window)->text(), "&Undo Replace Route 2 land slot 1");

    // Route 1 shows its Onix and its rate.
    answers.SaveChanges(QMessageBox::Yes);
    PickMap(window, Route1Map);
    QCOMPARE(land.PkmnBox->item(2)->text(), "Onix");
    QCOMPARE(land.Percent->text(), "10.5%");
    QCOMPARE(window.Document().Steps().count(), 4);
}

// A Save that fails has put the edits into the image before it failed: No at the next map
// change drops them from the image all the same.
void TestUndo::noAfterAFailedSave() {
    // The image is written into a subfolder of the temporary directory, so that folder can be
    // deleted later to make the Save fail.
    QTemporaryDir outer;
    const QString folder = outer.filePath("roms");
    const RomBuilder rom = Fixture();
    QVERIFY(QDir().mkdir(folder) && rom.WriteTo(folder + "/fixture.gb"));
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OpenRomFile(folder + "/fixture.gb");
    PickMap(window, Route1);
    ReplaceSlot(window, "Land", 2);
    // With the folder gone the Save cannot write the file. The error box it shows is answered with
    // Ok.
    QVERIFY(QDir(folder).removeRecursively());
    ModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    window.SaveChosen();
    QCOMPARE(answers.Pending(), 0);
    // Even though it failed, the Save already moved the edits into the image.
    QVERIFY(window.Document().Rom().Data() != rom.Data());
    // This No answers the map change's question and must take the image back to the bytes on disk.
    answers.Box(QMessageBox::No);
    PickMap(window, Route2);
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(window.Document().Rom().Data(), rom.Data());
    QVERIFY(!Undo(window)->isEnabled());
    // Nothing is left to save, so the close must not ask; the queued Cancel would keep the window
    // open if it did.
    answers.Box(QMessageBox::Cancel);
    window.close();
    QVERIFY(!window.isVisible());
}

void TestUndo::noKeepsTheSavedState_data() {
    // One letter a step: L, W and F a new level for a slot of that sheet and Replace, R the
    // land slider one key right, s Save, u Undo, r Redo. Then No at a map change, and back.
    QTest::addColumn<int>("map");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("kept");  // steps left to undo after the No
    QTest::addColumn<bool>("redo"); // a step left to redo, which reaches the saved state
    // The rate step is saved, undone and redone, and then a level step is added. No drops only the
    // level step, leaving one step and nothing to redo.
    QTest::newRow("the rate saved, undone, redone, then a level")
        << int(Route1) << "R s u r L" << 1 << false;
    // All three saved steps are undone and two are redone. No keeps index 2, and the third step is
    // still there to redo, back to the saved bytes.
    QTest::newRow("three sheets saved, undone, two redone")
        << int(Route21) << "L W F s u u u r r" << 2 << true;
    // All three are redone and a fourth level step follows. No drops the fourth step, leaving
    // three.
    QTest::newRow("three sheets saved, undone, redone, then a level")
        << int(Route21) << "L W F s u u u r r r L" << 3 << false;
}

void TestUndo::noKeepsTheSavedState() {
    QFETCH(int, map);
    QFETCH(QString, script);
    QFETCH(int, kept);
    QFETCH(bool, redo);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, map);
    // All three sheets are compared together, so a step on any one of them shows up.
    const auto shown = [&window] {
        return Shown(window, "Land") + Shown(window, "Water") + Shown(window, "Fishing");
    };
    const auto history = [&window] { return window.Document().Steps().index(); };
    // What the sheets showed at each index the history last held.
    QMap<int, QStringList> states{{0, shown()}};
    // edits picks the row and level for each L, W or F step. For "L W F": Land row 0 at level 50,
    // Water row 1 at 51, Fishing row 1 at 52, because Fishing always uses row 1.
    int edits = 0;
    for (const QString& step : script.split(' ')) {
        if (step == "R") {
            Control<QTabWidget>(window, "TableTabs")
                ->setCurrentWidget(Part<QWidget>(window, "Land", "Tab"));
            QTest::keyClick(Part<QSlider>(window, "Land", "RateSlider"), Qt::Key_Right);
        } else if (step == "s") {
            window.SaveChosen();
        } else if (step == "u") {
            Undo(window)->trigger();
        } else if (step == "r") {
            Redo(window)->trigger();
        } else {
            const QString sheet = step == "L" ? "Land" : step == "W" ? "Water" : "Fishing";
            Control<QTabWidget>(window, "TableTabs")
                ->setCurrentWidget(Part<QWidget>(window, sheet, "Tab"));
            ClickRow(Part<QListWidget>(window, sheet, "SpeciesList"),
                     sheet == "Fishing" ? 1 : edits);
            TypeLevel(Part<QSpinBox>(window, sheet, "LevelSpin"), 50 + edits++);
            QTest::mouseClick(Part<QPushButton>(window, sheet, "ReplaceButton"), Qt::LeftButton);
        }
        // Recording after every action, Save included, so each index keeps the display it showed
        // last.
        states[history()] = shown();
    }
    // The file as the script left it, that is, the saved state.
    const QByteArray file = ReadFileBytes(editor.Rom);
    QuestionAnswers answers(window);
    answers.SaveChanges(QMessageBox::No);
    PickMap(window, Route2);
    // The test leaves the map with No and comes back, so the sheets show the state that No kept.
    PickMap(window, map);
    QCOMPARE(answers.SaveChangesAsked, 1);
    QCOMPARE(answers.Unanswered, 0);
    // No drops steps from the image and the history but never writes the file.
    QCOMPARE(ReadFileBytes(editor.Rom), file);
    QCOMPARE(shown(), states[kept]);
    QCOMPARE(history(), kept);
    QCOMPARE(Undo(window)->isEnabled(), kept > 0);
    QCOMPARE(Redo(window)->isEnabled(), redo);
    // Unsaved steps are reported exactly when the image differs from the file.
    QCOMPARE(window.Document().HasUnsavedSteps(), ToBeSaved(window) != file);
    // Undo and Redo walk the history as it was, up to the saved state.
    while (Undo(window)->isEnabled()) {
        Undo(window)->trigger();
        QCOMPARE(shown(), states[history()]);
    }
    QCOMPARE(ToBeSaved(window), editor.Original);
    while (Redo(window)->isEnabled()) {
        Redo(window)->trigger();
        // Indices above kept were last recorded for steps that No dropped, so only indices up to
        // kept have a recorded display that redo can bring back.
        if (history() <= kept)
            QCOMPARE(shown(), states[history()]);
    }
    // Redoing to the end reaches the saved file, even in rows where the last steps were dropped.
    QCOMPARE(ToBeSaved(window), file);
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(answers.SaveChangesAsked, 1);
}

void TestUndo::undoShowsTheStepsSheet_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("map");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("other"); // the sheet shown before Undo and before Redo
    QTest::addColumn<bool>("away");     // another map shown instead, Yes keeping the step
    QTest::newRow("water, Replace") << "Water" << int(Route1) << Step::Replace << "Land" << false;
    QTest::newRow("water, Replace, from another map")
        << "Water" << int(Route1) << Step::Replace << "Land" << true;
    QTest::newRow("fishing, Replace")
        << "Fishing" << int(Route12) << Step::Replace << "Land" << false;
    QTest::newRow("fishing, Replace, from another map")
        << "Fishing" << int(Route12) << Step::Replace << "Land" << true;
    QTest::newRow("water rate") << "Water" << int(Route1) << Step::RateKeys << "Land" << false;
    QTest::newRow("land, Replace") << "Land" << int(Route21) << Step::Replace << "Fishing" << false;
}

// Undo and Redo show the sheet of the step they run, with its slot's row selected and its
// values in the editors, as a click on the row shows them.
void TestUndo::undoShowsTheStepsSheet() {
    QFETCH(QString, sheet);
    QFETCH(int, map);
    QFETCH(Step, step);
    QFETCH(QString, other);
    QFETCH(bool, away);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, map);
    DoStep(window, sheet, step);
    auto* pages = Control<QTabWidget>(window, "TableTabs");
    auto* species = Part<QListWidget>(window, sheet, "SpeciesList");
    auto* levels = Part<QListWidget>(window, sheet, "LevelList");
    QuestionAnswers answers(window);
    // leave moves away either by switching map, where Yes keeps the step, or by switching to the
    // other sheet's tab.
    const auto leave = [&] {
        if (away) {
            answers.SaveChanges(QMessageBox::Yes);
            PickMap(window, Route2);
        } else {
            pages->setCurrentWidget(Part<QWidget>(window, other, "Tab"));
        }
    };
    const auto showsStep = [&] {
        QCOMPARE(ShownMap(window), map);
        QCOMPARE(pages->currentWidget(), Part<QWidget>(window, sheet, "Tab"));
        // Rate steps have no row, so only a Replace is checked for its row selection and editor
        // values.
        if (step != Step::Replace)
            return;
        // Both lists select row 2, the slot that DoStep's Replace edits, and the editors hold that
        // row's species and level.
        QCOMPARE(species->selectedItems(), QList<QListWidgetItem*>{species->item(2)});
        QCOMPARE(levels->selectedItems(), QList<QListWidgetItem*>{levels->item(2)});
        QCOMPARE(Part<QComboBox>(window, sheet, "SpeciesCombo")->currentText(),
                 species->item(2)->text());
        QCOMPARE(Part<QSpinBox>(window, sheet, "LevelSpin")->value(),
                 levels->item(2)->text().toInt());
    };
    leave();
    Undo(window)->trigger();
    showsStep();
    leave();
    Redo(window)->trigger();
    showsStep();
    // Neither Undo nor Redo may leave a question without an answer.
    QCOMPARE(answers.Unanswered, 0);
    if (step == Step::Replace)
        QCOMPARE(species->item(2)->text(), "Mew");
}

void TestUndo::replaceWithTheSameValuesIsNoStep_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("map");
    QTest::newRow("land") << "Land" << int(Route1);
    QTest::newRow("water") << "Water" << int(Route1);
    QTest::newRow("fishing") << "Fishing" << int(Route12);
}

// A row picked and Replace pressed with its own values changes no byte: no step, nothing to
// save, and Open asks nothing.
void TestUndo::replaceWithTheSameValuesIsNoStep() {
    QFETCH(QString, sheet);
    QFETCH(int, map);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, map);
    Control<QTabWidget>(window, "TableTabs")->setCurrentWidget(Part<QWidget>(window, sheet, "Tab"));
    // Clicking row 1 loads its own values into the editors, so Replace runs without any typing.
    ClickRow(Part<QListWidget>(window, sheet, "SpeciesList"), 1);
    QTest::mouseClick(Part<QPushButton>(window, sheet, "ReplaceButton"), Qt::LeftButton);
    QVERIFY(!Undo(window)->isEnabled());
    QVERIFY(!window.Document().IsModified());
    QVERIFY(!window.Document().HasUnsavedSteps());
    QuestionAnswers questions(window);
    ModalAnswers answers;
    // A second copy of the fixture is written into the editor's folder, and the Open dialog is
    // answered with its path.
    const QString other = WriteRom(editor.Folder, Fixture(), "other.gb");
    answers.Dialog(other);
    Control<QAction>(window, "OpenAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    // Nothing changed, so Open asks nothing before loading the other file.
    QCOMPARE(questions.SaveChangesAsked, 0);
    QCOMPARE(window.Document().RomFileName(), other);
}

void TestUndo::savedState_data() {
    // e: a Replace on the shown map, s: Save, u: Undo, r: Redo, m: the other map, Yes kept.
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("asked");
    // Edit, save, edit, undo returns to the saved bytes, so the close asks nothing. "e s u" ends
    // one step before the save and differs, so it asks.
    QTest::newRow("undone back to the save") << "e s e u" << false;
    QTest::newRow("undone past the save") << "e s u" << true;
    QTest::newRow("redone back to the save") << "e s u r" << false;
    QTest::newRow("undone back to the Open") << "e e u u" << false;
    QTest::newRow("undone back to it across a map change") << "e m e u u" << false;
    QTest::newRow("another map's step undone past the save") << "e m s u" << true;
    QTest::newRow("and redone back to it") << "e m s u r" << false;
    // A redone step that matches the save stays with No, so nothing differs. In the next row the
    // redone step came after the save and No drops it, which also ends at the saved bytes.
    QTest::newRow("a redone saved step kept by No") << "e s u r m" << false;
    QTest::newRow("a redone step after the save dropped by No") << "e s e u r m" << false;
}

void TestUndo::savedState() {
    // The close asks exactly when what a Save would write differs from the file.
    QFETCH(QString, script);
    QFETCH(bool, asked);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    QuestionAnswers answers(window);
    // Each e edits the next row: the first edits row 0, the second row 1, so two edits never
    // repeat the same values.
    int slot = 0;
    for (const QString& action : script.split(' ')) {
        if (action == "e") {
            ReplaceSlot(window, "Land", slot++);
        } else if (action == "s") {
            window.SaveChosen();
        } else if (action == "u") {
            Undo(window)->trigger();
        } else if (action == "r") {
            Redo(window)->trigger();
        } else {
            // Yes after an edit; No after a redone step, which drops it unless it is saved.
            answers.SaveChanges(script.endsWith("r m") ? QMessageBox::No : QMessageBox::Yes);
            // Each m switches between Route 1 and Route 2.
            PickMap(window, ShownMap(window) == Route1 ? Route2 : Route1);
        }
    }
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(ToBeSaved(window) != ReadFileBytes(editor.Rom), asked);
    // The count is taken before the close, so a rise afterwards means the close asked.
    const int askedBefore = answers.SaveChangesAsked;
    answers.SaveChanges(QMessageBox::No);
    window.close();
    QCOMPARE(answers.SaveChangesAsked > askedBefore, asked);
    QCOMPARE(answers.Unanswered, 0);
    QVERIFY(!window.isVisible());
}

void TestUndo::openClearsTheHistory_data() {
    QTest::addColumn<bool>("undone");
    QTest::addColumn<bool>("fails");
    QTest::newRow("a step to undo") << false << false;
    QTest::newRow("a step to redo") << true << false;
    QTest::newRow("an Open that fails keeps it") << false << true;
}

void TestUndo::openClearsTheHistory() {
    QFETCH(bool, undone);
    QFETCH(bool, fails);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    ReplaceSlot(window, "Land", 2);
    if (undone)
        Undo(window)->trigger();
    // The failing case points at a path that is never written, so Open cannot read it.
    const QString other = fails ? editor.Folder.filePath("missing.gb")
                                : WriteRom(editor.Folder, Fixture(), "other.gb");
    ModalAnswers answers;
    // Only a step still in the image makes Open ask first. No keeps the step unsaved; after Undo
    // the image equals the file and nothing is asked.
    if (!undone)
        answers.Box(QMessageBox::No);
    answers.Dialog(other);
    // A failed Open shows an error that Ok answers. It keeps the old file, its history and its
    // modified flag.
    if (fails)
        answers.Box(QMessageBox::Ok);
    Control<QAction>(window, "OpenAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(window.Document().RomFileName(), fails ? editor.Rom : other);
    QCOMPARE(Undo(window)->isEnabled(), fails);
    QVERIFY(!Redo(window)->isEnabled());
    QCOMPARE(Undo(window)->text(), fails ? "&Undo Replace Route 1 land slot 3" : "&Undo");
    QCOMPARE(window.Document().IsModified(), fails);
    // After a successful Open the close asks nothing, so this No stays pending. After a failed
    // Open the edit is still there, so the close uses it.
    answers.Box(QMessageBox::No);
    window.close();
    QCOMPARE(answers.Pending(), fails ? 0 : 1);
}

void TestUndo::keys_data() {
    // Outside a text field the keys are the window's; inside one, the field's.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QKeySequence>("redoKey");
    QTest::addColumn<QString>("typed");
    const QKeySequence keys[] = {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")};
    for (const QKeySequence& key : keys) {
        // The key's text names each row.
        const QByteArray name = key.toString().toLatin1();
        for (const char* control :
             {"LandSpeciesList", "LandRateSlider", "LandReplaceButton", "MapCombo"})
            QTest::addRow("%s, %s", control, name.data()) << control << key << "";
        // A species not yet whole is the drop-down's own text, with its history.
        QTest::addRow("species field, %s", name.data()) << "LandSpeciesCombo" << key << "xy";
        // The level field's row types a single Backspace, so its first text is the field unchanged
        // and its second has one character removed.
        QTest::addRow("level field, %s", name.data()) << "LandLevelSpin" << key << "\b";
    }
}

void TestUndo::keys() {
    QFETCH(QString, control);
    QFETCH(QKeySequence, redoKey);
    QFETCH(QString, typed);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    const QStringList before = Shown(window, "Land");
    ReplaceSlot(window, "Land", 2);
    const QStringList after = Shown(window, "Land");
    auto* target = Control<QWidget>(window, qPrintable(control));
    QApplication::setActiveWindow(&window);
    target->setFocus(Qt::TabFocusReason);
    const auto press = [](const QKeySequence& key) {
        QTest::keySequence(QApplication::focusWidget(), key);
    };
    // No text field: the keys must undo and redo the Replace itself.
    if (typed.isEmpty()) {
        press(QKeySequence("Ctrl+Z"));
        QCOMPARE(Shown(window, "Land"), before);
        press(redoKey);
        QCOMPARE(Shown(window, "Land"), after);
        return;
    }
    // With a step to redo, so that a key the window took would show.
    Undo(window)->trigger();
    // The editable combo has its own line edit. For the spin box, the line edit inside it is found
    // as a child.
    auto* field = qobject_cast<QComboBox*>(target) ? static_cast<QComboBox*>(target)->lineEdit()
                                                   : target->findChild<QLineEdit*>();
    // The cursor moves to the end without selecting, so typed characters are appended and
    // Backspace removes the last one.
    field->end(false);
    const auto type = [](const QString& keys) {
        for (const QChar c : keys) {
            if (c == '\b')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
    };
    // All but the last character is typed, then the last one. For "xy" the field ends in "x" and
    // then "xy", and the field's own undo and redo move between those two texts.
    type(typed.left(typed.size() - 1));
    const QString first = field->text();
    type(typed.right(1));
    const QString second = field->text();
    QVERIFY(first != second);
    press(QKeySequence("Ctrl+Z"));
    QCOMPARE(field->text(), first);
    press(redoKey);
    QCOMPARE(field->text(), second);
    // The window's history is untouched: the Replace is still undone, and Redo still names it.
    QCOMPARE(Shown(window, "Land"), before);
    QVERIFY(!Undo(window)->isEnabled());
    QCOMPARE(Redo(window)->text(), "&Redo Replace Route 1 land slot 3");
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
