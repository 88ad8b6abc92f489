/*
 * Tests that drive the Randomize dialog through the main window as a user would, and hold its
 * result to the same library run made directly from the file. Each test queues answers in a
 * ModalAnswers for the modals it expects, in the order they appear, then triggers an action and
 * checks with Pending() that every answer was used. The window's image is compared with Randomize
 * run on a fresh load of the same file, using a settings text, so what the dialog's fields mean
 * must match that text. Error cases leave the dialog open, answer the error box, then read and
 * cancel the still-open dialog.
 */
#include "cartridge_fixture.h"
#include "lines_fixture.h"
#include "randomize_dialog.h"
#include "randomizer.h"
#include "species/species_table.h"
#include "spoiler_log.h"
#include "window_driver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>

using namespace corvessa;

namespace {

// Fills the Randomize dialog as a user does, then presses OK (or Cancel).
ModalAnswers::Answer FillRandomize(const QString& seed, const QList<const char*>& checks,
                                   QString* seedShown = nullptr, bool ok = true) {
    // The seed field is read before anything is typed, so seedShown gets the seed the dialog
    // started with; the pointer must outlive the call of this answer.
    return [=](QWidget* modal) {
        auto* seedEdit = modal->findChild<QLineEdit*>(QStringLiteral("Seed1"));
        // On failure the macro returns from this answer only, so the dialog is left unanswered and
        // Pending() reports it.
        QVERIFY2(seedEdit, modal->metaObject()->className());
        if (seedShown)
            *seedShown = seedEdit->text();
        for (const char* name : checks) {
            auto* box = Control<QCheckBox>(*modal, name);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
        // An empty seed keeps the dialog's own seed; selectAll makes the typed seed replace the
        // text instead of adding to it.
        if (!seed.isEmpty()) {
            seedEdit->selectAll();
            QTest::keyClicks(seedEdit, seed);
        }
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        // With ok false, Cancel is pressed instead, which the tests expect to leave the image
        // untouched.
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    };
}

// Loads the file afresh, so edits made in the window do not reach the expected run. Example:
// ticking NoLegendaries1 and clicking Water1 on a dialog that starts with all tables on gives
// "v1,area,no-legendaries,tables=land+rods".
RandomizeResult ExpectedRun(const QString& romFile, quint64 seed, const QString& settings) {
    RomImage image;
    image.LoadRomFile(romFile);
    return Randomize(image, seed, RandomizeSettings::FromText(settings));
}

QByteArray Expected(const QString& romFile, quint64 seed, const QString& settings) {
    return ExpectedRun(romFile, seed, settings).Image.Data();
}

// Every field of the dialog as the user left it.
struct DialogFields {
    // Index of the Mode1 combo: 0 area, 1 slots, 2 global.
    int Mode = 0;
    // One entry per CheckNames name, in that order.
    QList<bool> Checks;
    int Levels = 0;
    int ItemLevel = 0;
    // Recorded because the item evolution level takes input only while Evolve by level is ticked.
    bool ItemLevelEnabled = false;
    QString Ban;
    QString Seed;
    // Defaulted equality compares every field, so shown == filled shows the whole dialog came back
    // as it was left.
    friend bool operator==(const DialogFields&, const DialogFields&) = default;
};

// Order matters: FieldsOf fills Checks in this order, so Checks[3] is CatchEmAll1. These nine plus
// Mode1, Levels1, ItemEvolutionLevel1, Ban1 and Seed1 make the 14 fields counted in
// everyOptionSaysWhatItDoes.
const QList<const char*> CheckNames{
    "SimilarStrength1", "NoLegendaries1", "TypeThemes1", "CatchEmAll1",   "Land1",
    "Water1",           "Rods1",          "SameStage1",  "EvolveByLevel1"};

DialogFields FieldsOf(const QWidget& dialog) {
    DialogFields fields;
    fields.Mode = Control<QComboBox>(dialog, "Mode1")->currentIndex();
    for (const char* name : CheckNames)
        fields.Checks << Control<QCheckBox>(dialog, name)->isChecked();
    fields.Levels = Control<QSpinBox>(dialog, "Levels1")->value();
    fields.ItemLevel = Control<QSpinBox>(dialog, "ItemEvolutionLevel1")->value();
    // The same spin box is read twice: once for its value, once for whether it accepts input.
    fields.ItemLevelEnabled = Control<QSpinBox>(dialog, "ItemEvolutionLevel1")->isEnabled();
    fields.Ban = Control<QLineEdit>(dialog, "Ban1")->text();
    fields.Seed = Control<QLineEdit>(dialog, "Seed1")->text();
    return fields;
}

// Picks a mode, clicks checks, types the ban list and the seed, records what the dialog shows
// and presses OK; the dialog may stay open (ThenLeavingOpen).
ModalAnswers::Answer FillAll(int mode, const QList<const char*>& checks, const QString& ban,
                             const QString& seed, DialogFields* filled) {
    // Modes are reached by Down presses from the current index, so mode must not be below it; from
    // 0, mode 2 takes two presses.
    return [=](QWidget* modal) {
        auto* modes = Control<QComboBox>(*modal, "Mode1");
        modes->setFocus();
        for (int i = modes->currentIndex(); i < mode; ++i)
            QTest::keyClick(modes, Qt::Key_Down);
        for (const char* name : checks) {
            auto* box = Control<QCheckBox>(*modal, name);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
        // The ban list is typed after whatever Ban1 already holds, with no selectAll.
        QTest::keyClicks(Control<QLineEdit>(*modal, "Ban1"), ban);
        auto* seedEdit = Control<QLineEdit>(*modal, "Seed1");
        seedEdit->selectAll();
        // Selecting all first makes the typed seed replace the generated one, as the tests compare
        // filled.Seed to the seed column.
        QTest::keyClicks(seedEdit, seed);
        *filled = FieldsOf(*modal);
        // Once this answer is done, so that the error box it brings is answered in turn.
        QTimer::singleShot(0, modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                           &QAbstractButton::click);
    };
}

// The dialog still open after its error: what it shows, then Cancel.
ModalAnswers::Answer LookThenCancel(bool* open, DialogFields* shown) {
    // open becomes true only if the modal after the error box is the RandomizeDialog itself, which
    // shows the dialog stayed open.
    return [=](QWidget* modal) {
        *open = qobject_cast<RandomizeDialog*>(modal) != nullptr;
        QVERIFY2(*open, modal->metaObject()->className());
        *shown = FieldsOf(*modal);
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    };
}

// Presses the result box's Save Log... button.
ModalAnswers::Answer SaveLog(BoxSeen* seen) {
    // Clicking SaveLog1 opens a file dialog, so a test using this must queue a Dialog answer right
    // after it.
    return [=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, modal->metaObject()->className());
        seen->Shown = true;
        seen->Text = box->text();
        Control<QPushButton>(*box, "SaveLog1")->click();
    };
}

} // namespace

class TestRandomizeWindow : public QObject {
    Q_OBJECT
  private slots:
    void randomizeChangesTheImageAndMarksItUnsaved();
    void seedStartsRandomAndCancelChangesNothing();
    void settingsTheImageCannotMeetChangeNothing();
    void editsOfTheShownMapAreKept();
    void errorsKeepTheDialogOpen_data();
    void errorsKeepTheDialogOpen();
    void theResultIsSaidAsTheCommandLineSaysIt();
    void saveLogWritesTheSpoilerLog();
    void everyOptionSaysWhatItDoes();
    void evolutionOptionsDrawAsTheCommandLine();
    void theResultNamesWhoCannotStand();
};

// Map 12 is picked so the Land sheet shows a table whose rows can be compared before and after the
// run.
void TestRandomizeWindow::randomizeChangesTheImageAndMarksItUnsaved() {
    Editor editor(cartridge_fixture::MakeCartridge('R', true).Rom);
    PickMap(editor.Window, 12);
    const SheetUi land(editor.Window, "Land");
    const QStringList before = land.Rows(land.PkmnBox);
    ModalAnswers answers;
    answers.Then(FillRandomize("42", {"NoLegendaries1", "Water1"}));
    answers.Box(QMessageBox::Ok); // what the run did
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);

    const QByteArray expected = Expected(editor.Rom, 42, "v1,area,no-legendaries,tables=land+rods");
    // These two bytes are labelled the Old Rod; they differ, so the rods table was drawn.
    QVERIFY(expected.mid(0xE253, 2) != editor.Original.mid(0xE253, 2)); // the Old Rod
    QCOMPARE(editor.Window.Document().Rom().Data(), expected);
    QVERIFY(expected != editor.Original);
    // The file on disk stays as it was until Save, though the image in the window changed.
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);
    // The sheet shows what the image now holds.
    QStringList drawn;
    for (int i = 0; i < MaxSlots; ++i)
        drawn << SpeciesName(*FindSpeciesIndex(quint8(expected[0xD0DF + 2 + 2 * i])));
    QCOMPARE(land.Rows(land.PkmnBox), drawn);
    QVERIFY(drawn != before);

    // Unsaved: closing asks first; No keeps the file as it was.
    BoxSeen seen;
    // Cancel on "Save changes?" stops the close, so the window stays visible and Save can then
    // write the drawn image.
    answers.Box(QMessageBox::Cancel, &seen);
    editor.Window.close();
    QVERIFY(seen.Shown);
    QCOMPARE(seen.Text, QString("Save changes?"));
    QVERIFY(editor.Window.isVisible());
    Control<QAction>(editor.Window, "SaveAction")->trigger();
    QCOMPARE(ReadFileBytes(editor.Rom), expected);
}

// Two dialogs are opened and cancelled; their starting seeds must be whole numbers and must
// differ.
void TestRandomizeWindow::seedStartsRandomAndCancelChangesNothing() {
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    ModalAnswers answers;
    QString first;
    QString second;
    answers.Then(FillRandomize({}, {}, &first, false));
    answers.Then(FillRandomize({}, {}, &second, false));
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    bool isNumber = false;
    // toULongLong accepts only an unsigned 64-bit decimal, the range the seed error message gives.
    first.toULongLong(&isNumber);
    QVERIFY2(isNumber, qPrintable(first));
    QVERIFY(first != second);
    QCOMPARE(editor.Window.Document().Rom().Data(), editor.Original);
    // Nothing to ask about at the close.
    editor.Window.close();
    QVERIFY(!editor.Window.isVisible());
}

void TestRandomizeWindow::settingsTheImageCannotMeetChangeNothing() {
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    PickMap(editor.Window, 12);
    ModalAnswers answers;
    BoxSeen seen;
    bool open = false;
    DialogFields shown;
    DialogFields filled;
    // The deferred OK click in FillAll brings the error box, answered by the next Box;
    // LookThenCancel then reads the reopened dialog.
    answers.ThenLeavingOpen(FillAll(0, {"CatchEmAll1"}, "", "5", &filled));
    answers.Box(QMessageBox::Ok, &seen);
    answers.Then(LookThenCancel(&open, &shown));
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Text, QString("Catch 'em all needs a place for each of the 151 allowed species, "
                                "but the reachable tables have only 27 (in area mode, one for "
                                "each different species of a table)"));
    QVERIFY(open);
    QVERIFY(shown == filled);
    QVERIFY(shown.Checks[3]);
    // A refused run must leave nothing to undo.
    QVERIFY(!editor.Window.Document().Steps().canUndo());
    QCOMPARE(editor.Window.Document().Rom().Data(), editor.Original);
    editor.Window.close();
    QVERIFY(!editor.Window.isVisible());
}

// A Replace not yet committed goes into the image before the draw, and stays.
void TestRandomizeWindow::editsOfTheShownMapAreKept() {
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    PickMap(editor.Window, 12);
    const SheetUi land(editor.Window, "Land");
    // Slot 0's level becomes 9 through the sheet before any run; IsModified shows the edit is
    // already in the document.
    ClickRow(land.PkmnBox, 0);
    TypeLevel(land.LvlEdit, 9);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    QVERIFY(editor.Window.Document().IsModified());
    ModalAnswers answers;
    answers.Then(FillRandomize("7", {"Land1"}));
    answers.Box(QMessageBox::Ok);
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    const qint32 route1 = 0xD0DF;
    // Slot 0's level byte is at 0xD0DF + 1 = 0xD0E0 and must still read 9 after the draw.
    QCOMPARE(quint8(editor.Window.Document().Rom().Data()[route1 + 1]), quint8(9));
    QCOMPARE(land.Rows(land.LvlBox).first(), QString("9"));
    QVERIFY(editor.Window.Document().Rom().Data() != editor.Original);
}

void TestRandomizeWindow::errorsKeepTheDialogOpen_data() {
    QTest::addColumn<int>("mode"); // 0 area, 1 slots, 2 global
    QTest::addColumn<QStringList>("checks");
    QTest::addColumn<QString>("ban");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("message");
    QTest::newRow("Global with Catch 'em all")
        << 2 << QStringList{"CatchEmAll1", "NoLegendaries1"} << ""
        << "5"
        << "Catch 'em all cannot go with the Global mode: fewer species appear in the wild than "
           "exist, and Global changes each one into one other. Choose the Area or Slots mode, "
           "or untick Catch 'em all.";
    QTest::newRow("Global with Type themes")
        << 2 << QStringList{"TypeThemes1"} << ""
        << "5"
        << "Type themes cannot go with the Global mode: one mapping for the whole game cannot "
           "give each table a type of its own. Choose the Area or Slots mode, or untick Type "
           "themes.";
    QTest::newRow("a ban that names no species")
        << 1 << QStringList{"Water1"} << "Pikachu, Pikachoo"
        << "5"
        << "No Pokémon is named \"Pikachoo\". Ban takes names or Pokédex numbers, separated "
           "by commas.";
    QTest::newRow("a seed with letters")
        << 0 << QStringList{"SimilarStrength1"} << "Mew"
        << "12ab"
        << "The seed must be a whole number from 0 to 18446744073709551615, not \"12ab\".";
    QTest::newRow("evolve by level, no evolution table")
        << 0 << QStringList{"EvolveByLevel1"} << ""
        << "3"
        << "Corvessa finds no evolution table in this image, which evolving by level and "
           "same-stage draws need: no table holds at its release's offset $3B05C";
    QTest::newRow("same stage, no evolution table")
        << 1 << QStringList{"SameStage1"} << ""
        << "3"
        << "Corvessa finds no evolution table in this image, which evolving by level and "
           "same-stage draws need: no table holds at its release's offset $3B05C";
    // Land, Water and Rods start ticked, so clicking all three leaves none.
    QTest::newRow("no tables ticked")
        << 0 << QStringList{"Land1", "Water1", "Rods1"} << ""
        << "9"
        << "Tick at least one kind of table to randomize: Land, Water or Rods.";
}

// The error shows over the dialog, in its words; then the dialog is still open with every
// setting as the user left it, and nothing has changed.
void TestRandomizeWindow::errorsKeepTheDialogOpen() {
    QFETCH(int, mode);
    QFETCH(QStringList, checks);
    QFETCH(QString, ban);
    QFETCH(QString, seed);
    QFETCH(QString, message);
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    PickMap(editor.Window, 12);
    QList<const char*> clicks;
    // The const char* names point into held, which must live while the answers run; taking
    // constData from a temporary QByteArray would leave them dangling.
    std::vector<QByteArray> held;
    for (const QString& check : checks)
        held.push_back(check.toLatin1());
    for (const QByteArray& name : held)
        clicks << name.constData();
    ModalAnswers answers;
    DialogFields filled;
    DialogFields shown;
    BoxSeen seen;
    bool open = false;
    answers.ThenLeavingOpen(FillAll(mode, clicks, ban, seed, &filled));
    answers.Box(QMessageBox::Ok, &seen);
    answers.Then(LookThenCancel(&open, &shown));
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Text, message);
    // The message uses the dialog's words, not option spellings such as --catch-em-all.
    QVERIFY(!seen.Text.contains("--"));
    QVERIFY(open);
    // Confirms the Down presses reached the mode the row asks for.
    QCOMPARE(filled.Mode, mode);
    QCOMPARE(filled.Seed, seed);
    QVERIFY(shown == filled);
    QCOMPARE(editor.Window.Document().Rom().Data(), editor.Original);
    QVERIFY(!editor.Window.Document().Steps().canUndo());
}

void TestRandomizeWindow::theResultIsSaidAsTheCommandLineSaysIt() {
    Editor editor(cartridge_fixture::MakeCartridge('R', true).Rom);
    ModalAnswers answers;
    BoxSeen seen;
    answers.Then(FillRandomize("42", {}));
    answers.Box(QMessageBox::Ok, &seen);
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    // A dialog left at its defaults matches "v1,area,tables=land+water+rods": area mode with every
    // table ticked.
    const RandomizeResult run = ExpectedRun(editor.Rom, 42, "v1,area,tables=land+water+rods");
    QCOMPARE(editor.Window.Document().Rom().Data(), run.Image.Data());
    QCOMPARE(seen.Icon, QMessageBox::Information);
    QCOMPARE(seen.Text, QString("Randomized %1 tables: changed %2 bytes")
                            .arg(run.Tables.size())
                            .arg(run.ChangedBytes));
    // More than one changed byte rules out a run that did nearly nothing.
    QVERIFY(run.ChangedBytes > 1);
}

// Save Log... asks for a name in Qt's own dialog and writes the run's spoiler log there,
// whole, with no temporary file left beside it.
void TestRandomizeWindow::saveLogWritesTheSpoilerLog() {
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    QTemporaryDir logs;
    const QString log = logs.filePath("spoiler.txt");
    ModalAnswers answers;
    BoxSeen seen;
    answers.Then(FillRandomize("1234", {"TypeThemes1"}));
    answers.Then(SaveLog(&seen));
    // Answers the file dialog that Save Log... opens, giving the path inside the temporary folder.
    answers.Dialog(log);
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QVERIFY(seen.Text.startsWith("Randomized "));
    // No modal remains: the result box closed once the log was saved.
    QVERIFY(!QApplication::activeModalWidget());
    const RandomizeSettings settings =
        RandomizeSettings::FromText("v1,area,type-themes,tables=land+water+rods");
    RomImage image;
    image.LoadRomFile(editor.Rom);
    const RandomizeResult run = Randomize(image, 1234, settings);
    // The expected log is built from the same run, version, seed, settings and game name the
    // window used.
    QCOMPARE(ReadFileBytes(log), SpoilerLog(run, QCoreApplication::applicationVersion(), 1234,
                                            settings, image.GameName())
                                     .toUtf8());
    // Hidden files are listed too, so a leftover temporary file of any name would be caught.
    QCOMPARE(QDir(logs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"spoiler.txt"});
}

void TestRandomizeWindow::everyOptionSaysWhatItDoes() {
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    ModalAnswers answers;
    QStringList bare;
    int options = 0;
    answers.Then([&](QWidget* modal) {
        for (QWidget* field : modal->findChildren<QWidget*>()) {
            // The dialog's own fields; Qt's parts of them, such as a spin box's line edit, have
            // names of their own.
            if (!field->objectName().endsWith(QLatin1Char('1')))
                continue;
            ++options;
            // A tooltip under 20 characters counts as saying nothing of what the option does.
            if (field->toolTip().size() < 20)
                bare << field->objectName();
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(options, 14);
    QCOMPARE(bare, QStringList{});
}

// Same evolution stage, Evolve by level and the stone and trade level, ticked and typed as a
// user does, draw what the command line draws; the level is there only with Evolve by level,
// and no two fields share an access key.
void TestRandomizeWindow::evolutionOptionsDrawAsTheCommandLine() {
    Editor editor(lines_fixture::WithLines(cartridge_fixture::MakeCartridge('R', true).Rom.Data()));
    ModalAnswers answers;
    bool enabledAtFirst = true;
    QStringList keys;
    answers.Then([&](QWidget* modal) {
        for (const QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            keys << button->text();
        for (const QLabel* label : modal->findChildren<QLabel*>())
            keys << label->text();
        auto* level = Control<QSpinBox>(*modal, "ItemEvolutionLevel1");
        // Read before any click: the level must start disabled, as Evolve by level starts
        // unticked.
        enabledAtFirst = level->isEnabled();
        for (const char* name : {"SameStage1", "EvolveByLevel1"}) {
            auto* box = Control<QCheckBox>(*modal, name);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
        QVERIFY(level->isEnabled());
        QCOMPARE(level->value(), 30);
        level->setFocus();
        // Selecting all first makes "5" replace the default 30 instead of adding to it.
        level->selectAll();
        QTest::keyClicks(level, "5");
        auto* seed = Control<QLineEdit>(*modal, "Seed1");
        seed->selectAll();
        QTest::keyClicks(seed, "42");
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    answers.Box(QMessageBox::Ok);
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QVERIFY(!enabledAtFirst);
    const QByteArray expected = Expected(
        editor.Rom, 42,
        "v2,area,same-stage,evolve-by-level,item-evolution-level=5,tables=land+water+rods");
    QCOMPARE(editor.Window.Document().Rom().Data(), expected);
    // A run without the typed level and the tables part draws other bytes, so this comparison
    // would notice if either were dropped.
    QVERIFY(expected != Expected(editor.Rom, 42, "v2,area,same-stage,evolve-by-level"));

    QString used;
    for (const QString& text : keys) {
        // "&&" is a literal ampersand, so it is stripped before looking for the '&' that marks the
        // access key; "Sa&me" gives 'm'.
        const qsizetype at = QString(text).remove(QStringLiteral("&&")).indexOf('&');
        if (at < 0)
            continue;
        const QChar key = QString(text).remove(QStringLiteral("&&")).at(at + 1).toLower();
        // Buttons and labels share one set, so no two fields may use the same letter.
        QVERIFY2(!used.contains(key), qPrintable(text));
        used += key;
    }
    QVERIFY(used.contains('y') && used.contains('g') && used.contains('f'));
}

// What the command line prints of the species --catch-em-all leaves out, the result box says
// in the dialog's words.
void TestRandomizeWindow::theResultNamesWhoCannotStand() {
    const cartridge_fixture::Cartridge cart = cartridge_fixture::MakeCartridge('R');
    QByteArray rom = lines_fixture::WithLines(cart.Rom.Data());
    // Route 3's block: after the leading byte, slot 9's level byte is at 1 + 2 * 9 = 19.
    rom[cart.OffsetOf(14) + 1 + 2 * 9] = char(50); // Route 3's level 150, the highest, to 50
    Editor editor(rom);
    QStringList banned;
    for (int dex = 1; dex <= 151; ++dex) {
        // Every species is banned except 1, 2, 16, 17 and 147 to 149, leaving seven; 144 numbers
        // are banned.
        if (dex != 1 && dex != 2 && dex != 16 && dex != 17 && (dex < 147 || dex > 149))
            banned << QString::number(dex);
    }
    ModalAnswers answers;
    DialogFields filled;
    QString notes;
    answers.ThenLeavingOpen(FillAll(1, {"CatchEmAll1", "EvolveByLevel1", "Water1", "Rods1"},
                                    banned.join(", "), "6", &filled));
    answers.Then([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, modal->metaObject()->className());
        // The left-out species are read from the result box's informative text, not its main text.
        notes = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(notes.split('\n').filter("Catch 'em all leaves out "),
             QStringList({"Catch 'em all leaves out Pidgeotto: stands only from level 18 to 35, "
                          "and no wild slot has such a level",
                          "Catch 'em all leaves out Dragonite: needs level 55, the highest wild "
                          "level is 50"}));
    QCOMPARE(editor.Window.Document().Rom().Data(),
             Expected(editor.Rom, 6,
                      "v2,slots,catch-em-all,evolve-by-level,tables=land,ban=" + banned.join('+')));
}

QTEST_MAIN(TestRandomizeWindow)
#include "tst_randomize_window.moc"
