// Edit > Find Species...: the dialog's list of every table that holds a species, and a row
// activated to show its map, sheet and slot in the window.
#include "find_fixture.h"
#include "find_species_dialog.h"
#include "tables/map_state.h"
#include "window_driver.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

using namespace corvessa;
using namespace findrom;

namespace {

// What the user saw in the dialog and did there.
struct FindSeen {
    bool Shown = false;
    QString Title;
    QStringList Rows;
    QString Found;
    bool OpenAfterActivating = false;
};

// Types species into the next Find dialog, then activates row (by Enter, or a double-click)
// or, with row -1, presses Esc.
ModalAnswers::Answer Find(const QString& species, FindSeen* seen, int row = -1,
                          bool byEnter = true) {
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<FindSpeciesDialog*>(modal);
        QVERIFY2(dialog, modal->metaObject()->className());
        seen->Shown = true;
        seen->Title = dialog->windowTitle();
        TypeSpecies(Control<QComboBox>(*dialog, "Species1"), species);
        auto* places = Control<QListWidget>(*dialog, "Places1");
        for (int i = 0; i < places->count(); ++i)
            seen->Rows << places->item(i)->text();
        seen->Found = Control<QLabel>(*dialog, "Found1")->text();
        if (row < 0) {
            QTest::keyClick(places, Qt::Key_Escape);
            return;
        }
        if (byEnter) {
            places->setCurrentRow(row);
            QTest::keyClick(places, Qt::Key_Return);
        } else {
            ClickRow(places, row); // closes the completion list, as its first click does
            const QRect place = places->visualItemRect(places->item(row));
            QTest::mouseDClick(places->viewport(), Qt::LeftButton, {}, place.center());
        }
        seen->OpenAfterActivating = dialog->isVisible();
    };
}

// The user replaces slot 5 of the sheet shown with Mew at level 70, and saves nothing.
void EditShownSheet(TCorvessa& window) {
    QWidget* page = Control<QTabWidget>(window, "TableTabs")->currentWidget();
    const SheetUi ui(window, page->objectName().remove("Tab"));
    ClickRow(ui.PkmnBox, 5);
    TypeSpecies(ui.PkmnCombo, "Mew");
    TypeLevel(ui.LvlEdit, 70);
    QTest::mouseClick(ui.ReplaceBtn, Qt::LeftButton);
    QVERIFY(window.Document().IsModified());
}

void ShowActive(TCorvessa& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The controls every sheet has, Fishing included, by the prefix "Land", "Water" or "Fishing".
struct SheetLists {
    SheetLists(const TCorvessa& window, const QString& prefix)
        : Page(Find<QWidget>(window, prefix, "Tab")),
          PkmnBox(Find<QListWidget>(window, prefix, "SpeciesList")),
          LvlBox(Find<QListWidget>(window, prefix, "LevelList")),
          PkmnCombo(Find<QComboBox>(window, prefix, "SpeciesCombo")),
          LvlEdit(Find<QSpinBox>(window, prefix, "LevelSpin")) {}

    template <typename T>
    static T* Find(const TCorvessa& window, const QString& prefix, const char* role) {
        return Control<T>(window, qPrintable(prefix + QLatin1String(role)));
    }

    QWidget* Page;
    QListWidget* PkmnBox;
    QListWidget* LvlBox;
    QComboBox* PkmnCombo;
    QSpinBox* LvlEdit;
};

QWidget* ShownPage(const TCorvessa& window) {
    return Control<QTabWidget>(window, "TableTabs")->currentWidget();
}

} // namespace

class TestFindSpecies : public QObject {
    Q_OBJECT
  private slots:
    void inTheEditMenu();
    void listsEveryTable_data();
    void listsEveryTable();
    void activatingARow_data();
    void activatingARow();
    void opensWithTheSelectedSpecies_data();
    void opensWithTheSelectedSpecies();
    void everyMapRodRows_data();
    void everyMapRodRows();
};

void TestFindSpecies::inTheEditMenu() {
    Editor editor(RedFixture());
    TCorvessa fresh;
    for (TCorvessa* window : {&fresh, &editor.Window}) {
        auto* edit = Control<QMenu>(*window, "Edit1");
        auto* find = Control<QAction>(*window, "FindSpeciesAction");
        const QList<QAction*> entries = edit->actions();
        QVERIFY(entries.contains(find));
        QCOMPARE(entries.indexOf(find) + 1,
                 entries.indexOf(Control<QAction>(*window, "RandomizeAction")));
        QCOMPARE(find->text(), "&Find Species...");
        QCOMPARE(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        // Enabled once an image is open, as Save is.
        QCOMPARE(find->isEnabled(), window == &editor.Window);
    }
}

void TestFindSpecies::listsEveryTable_data() {
    QTest::addColumn<int>("map");       // shown before Find; -1 for none
    QTest::addColumn<bool>("edit");     // the shown sheet's slot 5 made Mew at level 70
    QTest::addColumn<QString>("from");  // the control that has the focus at Ctrl+F
    QTest::addColumn<QString>("typed"); // in the dialog's species field
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("found");

    QTest::newRow("no match") << -1 << false << ""
                              << "Mew" << QStringList{} << "No table found";
    QTest::newRow("one table")
        << -1 << false << ""
        << "Voltorb"
        << QStringList{"Power Plant (83), land: slots 1, 2, 5, 6, 7, 8, 9, 10, levels 21, 21, 23, "
                       "23, 32, 33, 33, 36, 75%"}
        << "1 table found";
    QTest::newRow("a shared water table and Super Rod group")
        << -1 << false << ""
        << "Tentacool"
        << QStringList{"Cinnabar Island (8), Route 20 (31), Route 21 (32), Seafoam Islands (3) "
                       "(160), Super Rod: entry 1, level 15, 50%",
                       "Route 19 (30), Route 20 (31), water: slots 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                       "10, levels 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 100%"}
        << "2 tables found";
    QTest::newRow("with the Old Rod")
        << -1 << false << ""
        << "Magikarp"
        << QStringList{"Pallet Town (0), Viridian City (1), Super Rod: entry 1, level 5, 100%",
                       "Every map, Old Rod: entry 1, level 5, 100%"}
        << "2 tables found";
    QTest::newRow("Ctrl+F in the species field, typed in lower case")
        << Route1 << false << "LandSpeciesCombo"
        << "pikachu"
        << QStringList{"Route 1 (12), land: slot 10, level 8, 1%",
                       "Power Plant (83), land: slots 3, 4, levels 20, 24, 25%"}
        << "2 tables found";
    QTest::newRow("Ctrl+F in the level editor")
        << Route1 << false << "LandLevelSpin"
        << "Voltorb"
        << QStringList{"Power Plant (83), land: slots 1, 2, 5, 6, 7, 8, 9, 10, levels 21, 21, 23, "
                       "23, 32, 33, 33, 36, 75%"}
        << "1 table found";
    QTest::newRow("the shown map's unsaved edit")
        << Route1 << true << "LandSpeciesList"
        << "Mew" << QStringList{"Route 1 (12), land: slot 6, level 70, 10%"} << "1 table found";
    QTest::newRow("an unsaved edit of a shared table")
        << Route20 << true << ""
        << "Mew" << QStringList{"Route 19 (30), Route 20 (31), water: slot 6, level 70, 10%"}
        << "1 table found";
    QTest::newRow("an unknown name") << -1 << false << ""
                                     << "Pikach" << QStringList{} << "";
}

void TestFindSpecies::listsEveryTable() {
    QFETCH(int, map);
    QFETCH(bool, edit);
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    QFETCH(QString, found);
    Editor editor(RedFixture());
    ShowActive(editor.Window);
    if (map >= 0)
        PickMap(editor.Window, map);
    if (edit)
        EditShownSheet(editor.Window);
    const QByteArray before = editor.Window.Document().Rom().Data();

    QWidget* focus = &editor.Window;
    if (!from.isEmpty()) {
        focus = Control<QWidget>(editor.Window, qPrintable(from));
        if (auto* combo = qobject_cast<QComboBox*>(focus))
            focus = combo->lineEdit();
        focus->setFocus();
    }
    FindSeen seen;
    ModalAnswers answers;
    answers.Then(Find(typed, &seen));
    QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);

    QVERIFY(seen.Shown);
    QCOMPARE(seen.Title, "Find Species");
    QCOMPARE(seen.Rows, rows);
    QCOMPARE(seen.Found, found);
    // Finding changes nothing: the edit is still the shown map's, not the image's.
    QCOMPARE(editor.Window.Document().Rom().Data(), before);
    QCOMPARE(editor.Window.Document().IsModified(), edit);
    QCOMPARE(editor.Window.windowTitle(), QStringLiteral("fixture.gb[*] \u2014 Corvessa"));
    QCOMPARE(editor.Window.isWindowModified(), edit);
}

void TestFindSpecies::activatingARow_data() {
    QTest::addColumn<int>("map");   // shown before Find
    QTest::addColumn<bool>("edit"); // the shown sheet's slot 5 made Mew at level 70
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("answer"); // to "Save changes?"; NoButton when none may come
    QTest::addColumn<int>("shown");  // the map shown afterwards
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("slot"); // selected afterwards; -1 when the sheet is left as it was
    const int none = QMessageBox::NoButton;

    QTest::newRow("Enter on a land table")
        << Route1 << false << "Pikachu" << 1 << true << none << PowerPlant << "Land" << 2;
    QTest::newRow("a double-click on a shared Super Rod group")
        << Route1 << false << "Tentacool" << 0 << false << none << 8 << "Fishing" << 0;
    QTest::newRow("a shared table: its first map")
        << Route1 << false << "Tentacool" << 1 << true << none << Route19 << "Water" << 0;
    QTest::newRow("a shared table the shown map reads, with its edit: no prompt")
        << Route20 << true << "Tentacool" << 1 << true << none << Route20 << "Water" << 0;
    QTest::newRow("unsaved edits, Yes") << Route1 << true << "Pikachu" << 1 << true
                                        << int(QMessageBox::Yes) << PowerPlant << "Land" << 2;
    QTest::newRow("unsaved edits, No") << Route1 << true << "Pikachu" << 1 << false
                                       << int(QMessageBox::No) << PowerPlant << "Land" << 2;
    QTest::newRow("unsaved edits, Cancel") << Route1 << true << "Pikachu" << 1 << true
                                           << int(QMessageBox::Cancel) << Route1 << "Land" << -1;
    // The Old Rod's row shows the first map with a Super Rod list; everyMapRodRows checks its
    // list.
    QTest::newRow("the Old Rod: the first map that fishes")
        << Route1 << false << "Magikarp" << 1 << true << none << 0 << "Fishing" << -1;
}

void TestFindSpecies::activatingARow() {
    QFETCH(int, map);
    QFETCH(bool, edit);
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(bool, byEnter);
    QFETCH(int, answer);
    QFETCH(int, shown);
    QFETCH(QString, sheet);
    QFETCH(int, slot);
    Editor editor(RedFixture());
    TCorvessa& window = editor.Window;
    ShowActive(window);
    PickMap(window, map);
    if (edit)
        EditShownSheet(window);
    const MapState edited = window.Document().CurrentMap();

    FindSeen seen;
    BoxSeen prompt;
    ModalAnswers answers;
    answers.Then(Find(typed, &seen, row, byEnter));
    if (answer != QMessageBox::NoButton)
        answers.Box(QMessageBox::StandardButton(answer), &prompt);
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(seen.Shown);
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(prompt.Text, answer != QMessageBox::NoButton ? "Save changes?" : "");
    QVERIFY(!seen.OpenAfterActivating);
    QVERIFY(!QApplication::activeModalWidget());

    // Cancel leaves the drop-down as it was too.
    QCOMPARE(Control<QComboBox>(window, "MapCombo")->currentIndex(), shown);
    MapState shownMap;
    shownMap.ReadMapBlocks(window.Document().Rom(), quint8(shown));
    QCOMPARE(window.Document().CurrentMap().MapOffset(), shownMap.MapOffset());
    const SheetLists ui(window, sheet);
    QCOMPARE(ShownPage(window), ui.Page);
    if (slot >= 0) {
        // As a click on the row: both lists and the editors show the slot.
        QCOMPARE(ui.PkmnBox->currentRow(), slot);
        QCOMPARE(ui.LvlBox->currentRow(), slot);
        QCOMPARE(ui.PkmnCombo->currentText(), ui.PkmnBox->item(slot)->text());
        QCOMPARE(ui.LvlEdit->value(), ui.LvlBox->item(slot)->text().toInt());
        QCOMPARE(ui.PkmnCombo->currentText(), typed);
        QCOMPARE(window.focusWidget(), ui.PkmnBox);
    }

    if (edit && window.Document().IsModified())
        QCOMPARE(ui.PkmnBox->item(5)->text(), "Mew"); // the sheets still edit the same map

    // The edit is kept by Yes and where no map change came, gone with No, still unsaved
    // with Cancel; the image holds it but with No.
    MapState inImage;
    inImage.ReadMapBlocks(window.Document().Rom(), quint8(map));
    const bool kept = answer == QMessageBox::Yes;
    QCOMPARE(inImage.LandData == edited.LandData && inImage.WaterData == edited.WaterData,
             !edit || answer != QMessageBox::No);
    QCOMPARE(window.Document().IsModified(), edit && !kept && answer != QMessageBox::No);
}

void TestFindSpecies::opensWithTheSelectedSpecies_data() {
    QTest::addColumn<int>("map");
    QTest::addColumn<QString>("sheet"); // whose row is clicked; empty for none
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shownSheet"); // the tab at Ctrl+F
    QTest::addColumn<QString>("species");    // in the dialog's field as it opens
    QTest::newRow("land") << Route1 << "Land" << 1 << "Land"
                          << "Rattata";
    QTest::newRow("water") << Route19 << "Water" << 0 << "Water"
                           << "Tentacool";
    QTest::newRow("fishing") << 8 << "Fishing" << 1 << "Fishing"
                             << "Staryu";
    QTest::newRow("no row") << Route1 << "" << -1 << "Land"
                            << "";
    QTest::newRow("a row of another sheet") << Route20 << "Water" << 0 << "Fishing"
                                            << "";
}

void TestFindSpecies::opensWithTheSelectedSpecies() {
    QFETCH(int, map);
    QFETCH(QString, sheet);
    QFETCH(int, row);
    QFETCH(QString, shownSheet);
    QFETCH(QString, species);
    Editor editor(RedFixture());
    TCorvessa& window = editor.Window;
    ShowActive(window);
    PickMap(window, map);
    auto* pages = Control<QTabWidget>(window, "TableTabs");
    if (!sheet.isEmpty()) {
        const SheetLists ui(window, sheet);
        pages->setCurrentWidget(ui.Page);
        ClickRow(ui.PkmnBox, row);
    }
    pages->setCurrentWidget(SheetLists(window, shownSheet).Page);

    QString shown;
    int places = -1;
    ModalAnswers answers;
    answers.Then([&](QWidget* modal) {
        shown = Control<QComboBox>(*modal, "Species1")->currentText();
        places = Control<QListWidget>(*modal, "Places1")->count();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(shown, species);
    if (species.isEmpty())
        QCOMPARE(places, 0);
    else
        QVERIFY(places > 0); // its tables, as a pick in the field shows them
}

void TestFindSpecies::everyMapRodRows_data() {
    QTest::addColumn<int>("map"); // shown before Find
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("shown"); // the map shown afterwards
    QTest::addColumn<QString>("rod");
    QTest::addColumn<int>("slot");
    QTest::newRow("the Old Rod, from a map without fishing")
        << Route1 << "Magikarp" << 1 << 0 << "OldRod" << 0;
    QTest::newRow("the Good Rod's second entry, from a map that fishes")
        << 8 << "Poliwag" << 0 << 8 << "GoodRod" << 1;
    QTest::newRow("the Good Rod after a Super Rod row")
        << Route1 << "Goldeen" << 1 << 0 << "GoodRod" << 0;
}

// A row of the Old or Good Rod shows the Fishing sheet with its entry selected, as a click on
// it does, and no Super Rod row beside it.
void TestFindSpecies::everyMapRodRows() {
    QFETCH(int, map);
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(int, shown);
    QFETCH(QString, rod);
    QFETCH(int, slot);
    Editor editor(RedFixture());
    TCorvessa& window = editor.Window;
    ShowActive(window);
    PickMap(window, map);
    FindSeen seen;
    ModalAnswers answers;
    answers.Then(Find(typed, &seen, row, true));
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(answers.Pending(), 0);
    QVERIFY(seen.Rows.value(row).startsWith("Every map, "));
    QVERIFY(!seen.OpenAfterActivating);

    QCOMPARE(Control<QComboBox>(window, "MapCombo")->currentIndex(), shown);
    QCOMPARE(window.Document().ShownMap(), shown);
    QCOMPARE(ShownPage(window), Control<QWidget>(window, "FishingTab"));
    auto* pkmnBox = Control<QListWidget>(window, qPrintable(rod + "SpeciesList"));
    auto* lvlBox = Control<QListWidget>(window, qPrintable(rod + "LevelList"));
    QCOMPARE(pkmnBox->currentRow(), slot);
    QVERIFY(pkmnBox->item(slot)->isSelected());
    QCOMPARE(lvlBox->currentRow(), slot);
    QCOMPARE(pkmnBox->item(slot)->text(), typed);
    QCOMPARE(Control<QComboBox>(window, "FishingSpeciesCombo")->currentText(), typed);
    QCOMPARE(Control<QSpinBox>(window, "FishingLevelSpin")->value(),
             lvlBox->item(slot)->text().toInt());
    QVERIFY(Control<QListWidget>(window, "FishingSpeciesList")->selectedItems().isEmpty());
    QCOMPARE(window.focusWidget(), pkmnBox);
}

QTEST_MAIN(TestFindSpecies)
#include "tst_find_species.moc"
