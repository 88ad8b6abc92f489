// The window as it starts: its controls, places, captions, menu, drop-downs and dialog.
#include "corvessa.h"
#include "maps/map_table.h"
#include "species/species_table.h"
#include "tables/encounter_block.h"
#include "window_driver.h"

#include <QAction>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace corvessa;

namespace {

// A group box's children are placed in the client area under its caption.
QPoint ClientPos(const QWidget* widget) {
    // Child positions are in the parent's coordinates, which include the group box's caption and
    // frame, so the parent's contents-rect corner is subtracted. For example, a widget at (20, 18)
    // in a parent whose contents start at (12, 17) reports (8, 1). The widget must have a parent
    // widget, because its rect is read without a check.
    return widget->pos() - widget->parentWidget()->contentsRect().topLeft();
}

// Group boxes and menus keep their caption in the "title" property. Labels, buttons and actions
// have no such property, so the QVariant is invalid and "text" is read instead. An object with
// neither gives an empty string.
QString Caption(const QObject* object) {
    const QVariant title = object->property("title");
    return title.isValid() ? title.toString() : object->property("text").toString();
}

// Copies the item texts in index order, so duplicates and the item order stay as the combo box
// holds them. An empty combo box gives an empty list.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// Each test slot builds its own TCorvessa, so no state carries from one row or test to the next.
// Each _data slot supplies the rows that the slot of the same name reads with QFETCH.
class TestWindow : public QObject {
    Q_OBJECT
  private slots:
    void captions_data();
    void captions();
    void initialState_data();
    void initialState();
    void windowIsFixedAndCentred();
    void geometry_data();
    void geometry();
    void everyControlFitsItsParent();
    void valueLabelsKeepTheirGap();
    void chanceLabels_data();
    void chanceLabels();
    void mapDropDown();
    void speciesDropDowns();
    void speciesIndexFollowsText_data();
    void speciesIndexFollowsText();
    void menu();
    void accessKeys_data();
    void accessKeys();
    void aboutBox();
    void shortcutsWorkOnlyWhileEnabled();
    void emptyEntryDoesNothing();
    void openDialogFilter();
    void tabOrder_data();
    void tabOrder();
    void errorBox();
};

void TestWindow::captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("window") << "Corvessa"
                            << "Corvessa";
    QTest::newRow("wild box") << "WildEncountersGroup" << QStringLiteral("Wild Pok\u00e9mon");
    QTest::newRow("no data") << "NoDataLabel" << QStringLiteral("No Wild Pok\u00e9mon Data Found");
    QTest::newRow("game title") << "GameCaption"
                                << "Game:";
    QTest::newRow("game") << "GameNameLabel"
                          << "None";
    QTest::newRow("map group") << "MapGroup"
                               << "Map";
    for (const char* sheet : {"Land", "Water"}) {
        const QString s = QLatin1String(sheet);
        QTest::addRow("%s species group", sheet)
            << s + "SpeciesGroup" << QStringLiteral("Pok\u00e9mon");
        QTest::addRow("%s level group", sheet) << s + "LevelGroup"
                                               << "Level";
        QTest::addRow("%s rate group", sheet) << s + "RateGroup"
                                              << "Encounter Rate";
        QTest::addRow("%s rate caption", sheet) << s + "RatePercent"
                                                << "%";
        QTest::addRow("%s replace", sheet) << s + "ReplaceButton"
                                           << "Replace";
        QTest::addRow("%s offset title", sheet) << s + "OffsetCaption"
                                                << "Offset:";
        QTest::addRow("%s offset", sheet) << s + "OffsetValue"
                                          << "$00";
    }
    // The menus alone have access keys.
    QTest::newRow("menu") << "FileMenu"
                          << "&File";
}

void TestWindow::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TCorvessa window;
    // The window itself is matched by the name "Corvessa" and checked through windowTitle(). Every
    // other name is searched recursively among the window's children, and a missing child fails
    // the row at the QVERIFY.
    QObject* object = name == "Corvessa" ? &window : window.findChild<QObject*>(name);
    QVERIFY(object);
    const QString shown = name == "Corvessa" ? window.windowTitle() : Caption(object);
    QCOMPARE(shown, caption);
    // Only menus may show an '&' here, because the FileMenu row expects "&File". Every other
    // caption must be free of access-key marks.
    if (!qobject_cast<QMenu*>(object))
        QVERIFY(!shown.contains('&')); // no access keys
}

// With no file open, the map drop-down and every control on the sheets start disabled, while the
// group boxes around them stay enabled. The sheet tabs start hidden, and the no-data label does
// too.
void TestWindow::initialState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("wild box") << "WildEncountersGroup" << true << true;
    QTest::newRow("no data label") << "NoDataLabel" << false << true;
    QTest::newRow("game") << "GameNameLabel" << true << true;
    QTest::newRow("map group") << "MapGroup" << true << true;
    QTest::newRow("map drop-down") << "MapCombo" << true << false;
    QTest::newRow("sheets") << "TableTabs" << false << true;
    for (const char* sheet : {"Land", "Water"}) {
        for (const char* control : {"SpeciesList", "LevelList", "SpeciesCombo", "LevelSpin",
                                    "RateSlider", "ReplaceButton"})
            QTest::addRow("%s%s", sheet, control)
                << QLatin1String(sheet) + QLatin1String(control) << true << false;
        for (const char* group : {"SpeciesGroup", "LevelGroup", "RateGroup"})
            QTest::addRow("%s%s", sheet, group)
                << QLatin1String(sheet) + QLatin1String(group) << true << true;
    }
}

void TestWindow::initialState() {
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    TCorvessa window;
    auto* widget = window.findChild<QWidget*>(name);
    QVERIFY(widget);
    // The window is never shown in this test, so isVisible() would be false for every widget.
    // isHidden() reports only an explicit hide, which is what the "shown" column means.
    QCOMPARE(!widget->isHidden(), shown);
    QCOMPARE(widget->isEnabled(), enabled);
}

void TestWindow::windowIsFixedAndCentred() {
    TCorvessa window;
    QCOMPARE(window.objectName(), "Corvessa");
    // Equal minimum and maximum sizes are what make the window impossible to resize, as the resize
    // at the end of this test confirms.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    // children() counts every QObject child, layouts included, so the wild box must be the central
    // widget's only child.
    QCOMPARE(window.centralWidget()->children().size(), 1);
    QCOMPARE(window.centralWidget()->children().first()->objectName(), "WildEncountersGroup");

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The sizes are checked only after the window is exposed, because the menu bar's height and
    // the final layout are settled only then.
    QCOMPARE(window.centralWidget()->size(), QSize(417, 353));
    QCOMPARE(window.centralWidget()->y(), window.menuBar()->height());
    // The window's height is the menu bar plus the fixed 353-pixel client area, so a taller menu
    // bar grows the window rather than squeezing the controls.
    QCOMPARE(window.size(), QSize(417, window.menuBar()->height() + 353));
    const QPoint centre = window.screen()->availableGeometry().center();
    // A tolerance of one pixel allows for halving an odd width or height when the centre is
    // computed.
    QVERIFY(qAbs(window.frameGeometry().center().x() - centre.x()) <= 1);
    QVERIFY(qAbs(window.frameGeometry().center().y() - centre.y()) <= 1);
    // The resize must not change the client area, because the window's size is fixed.
    window.resize(600, 500);
    QCOMPARE(window.centralWidget()->size(), QSize(417, 353));
}

// Each place is compared with ClientPos, so it is relative to the parent's contents rect and not
// to its outer edge. A row whose size is zero checks only the position.
void TestWindow::geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::newRow("wild box") << "WildEncountersGroup"
                              << "ClientArea" << QRect(8, 8, 401, 337);
    QTest::newRow("map group") << "MapGroup"
                               << "WildEncountersGroup" << QRect(16, 0, 185, 49);
    QTest::newRow("map drop-down") << "MapCombo"
                                   << "MapGroup" << QRect(8, 1, 164, 23);
    QTest::newRow("sheets") << "TableTabs"
                            << "WildEncountersGroup" << QRect(16, 56, 368, 248);
    // Labels that size themselves: only their places.
    QTest::newRow("no data") << "NoDataLabel"
                             << "WildEncountersGroup" << QRect(214, 32, 0, 0);
    QTest::newRow("game title") << "GameCaption"
                                << "WildEncountersGroup" << QRect(214, 8, 0, 0);
    for (const char* sheet : {"Land", "Water"}) {
        const QString s = QLatin1String(sheet);
        const QString page = s + "Tab";
        // The Land and Water species lists differ only in their left edge. Every other place in
        // the loop is shared by both sheets.
        const int left = s == "Land" ? 4 : 8;
        QTest::addRow("%s species list", sheet)
            << s + "SpeciesList" << page << QRect(left, 8, 105, 137);
        QTest::addRow("%s level list", sheet) << s + "LevelList" << page << QRect(120, 8, 40, 137);
        QTest::addRow("%s species group", sheet)
            << s + "SpeciesGroup" << page << QRect(202, 8, 148, 49);
        QTest::addRow("%s species", sheet)
            << s + "SpeciesCombo" << s + "SpeciesGroup" << QRect(4, 1, 136, 23);
        QTest::addRow("%s level group", sheet)
            << s + "LevelGroup" << page << QRect(202, 64, 57, 49);
        QTest::addRow("%s level", sheet)
            << s + "LevelSpin" << s + "LevelGroup" << QRect(4, 1, 46, 23);
        QTest::addRow("%s rate group", sheet) << s + "RateGroup" << page << QRect(8, 152, 169, 65);
        QTest::addRow("%s slider", sheet)
            << s + "RateSlider" << s + "RateGroup" << QRect(8, 0, 152, 29);
        QTest::addRow("%s rate caption", sheet)
            << s + "RatePercent" << s + "RateGroup" << QRect(55, 28, 60, 16);
        QTest::addRow("%s replace", sheet) << s + "ReplaceButton" << page << QRect(275, 80, 75, 25);
        QTest::addRow("%s offset title", sheet)
            << s + "OffsetCaption" << page << QRect(202, 129, 0, 0);
    }
}

void TestWindow::geometry() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* widget = window.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(ClientPos(widget), place.topLeft());
    // QSize::isEmpty() is true when either side is zero or less, so the zero-sized rows for
    // self-sizing labels skip the size check.
    if (!place.size().isEmpty())
        QCOMPARE(widget->size(), place.size());
}

void TestWindow::everyControlFitsItsParent() {
    // The default font and style may take more room than the form's: nothing may be cut off.
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* sheets = Control<QTabWidget>(window, "TableTabs");
    // TableTabs starts hidden, so it is shown first to give its pages a real layout.
    sheets->show();
    for (int page = 0; page < sheets->count(); ++page) {
        // Only the current page's widgets are visible, so each page is made current before its
        // widgets are checked.
        sheets->setCurrentIndex(page);
        for (QWidget* widget : window.centralWidget()->findChildren<QWidget*>()) {
            // Unnamed widgets are internal parts of other controls, and top-level widgets have no
            // parent rect to fit in. Hidden widgets are skipped as well.
            if (widget->objectName().isEmpty() || widget->isWindow() ||
                !widget->isVisibleTo(sheets->currentWidget()->window()))
                continue;
            // geometry() is in parent coordinates and rect() starts at (0, 0), so contains() holds
            // only if the whole widget lies inside its parent.
            const QRect inside = widget->parentWidget()->rect();
            QVERIFY2(inside.contains(widget->geometry()), qPrintable(widget->objectName()));
        }
    }
}

// The value labels may move right if their captions grow in a larger font, but they never move
// left of their form places. They also always stay a fixed gap past the caption.
void TestWindow::valueLabelsKeepTheirGap() {
    TCorvessa window;
    const auto* title = Control<QLabel>(window, "GameCaption");
    const auto* game = Control<QLabel>(window, "GameNameLabel");
    QCOMPARE(ClientPos(game).y(), 8);
    QVERIFY(ClientPos(game).x() >= 254);
    // right() is the caption's last pixel column, so right() + 1 is the first free column. For
    // example, a caption from x 214 to 248 needs the value to start at 254 or later, which is the
    // minimum checked above.
    QVERIFY(game->x() >= title->geometry().right() + 1 + 5);
    for (const char* sheet : {"Land", "Water"}) {
        const auto* offsetTitle =
            Control<QLabel>(window, qPrintable(sheet + QString("OffsetCaption")));
        const auto* offset = Control<QLabel>(window, qPrintable(sheet + QString("OffsetValue")));
        QCOMPARE(offset->y(), 129);
        QVERIFY(offset->x() >= 242);
        QVERIFY(offset->x() >= offsetTitle->geometry().right() + 1 + 4);
    }
}

// Each row lists the labels in slot order, because names[slot] is paired with slot number slot.
// The list must therefore hold at least MaxSlots names.
void TestWindow::chanceLabels_data() {
    QTest::addColumn<QStringList>("names");
    QTest::newRow("land") << QStringList{"LandChance1", "LandChance2", "LandChance3", "LandChance4",
                                         "LandChance5", "LandChance6", "LandChance7", "LandChance8",
                                         "LandChance9", "LandChance10"};
    QTest::newRow("water") << QStringList{
        "WaterChance1", "WaterChance2", "WaterChance3", "WaterChance4", "WaterChance5",
        "WaterChance6", "WaterChance7", "WaterChance8", "WaterChance9", "WaterChance10"};
}

void TestWindow::chanceLabels() {
    QFETCH(QStringList, names);
    TCorvessa window;
    // These are the form's fixed y places, one per slot, and they are not spaced evenly.
    const int tops[MaxSlots] = {8, 21, 35, 49, 62, 75, 88, 100, 113, 126};
    for (int slot = 0; slot < MaxSlots; ++slot) {
        const auto* label = Control<QLabel>(window, qPrintable(names[slot]));
        // The cartridges pick slot i with WildSlots{}.Chances[i] out of 256.
        const int percent = qRound(100.0 * WildSlots{}.Chances[size_t(slot)] / 256);
        QCOMPARE(label->text(), QString::number(percent) + '%');
        QCOMPARE(label->pos(), QPoint(164, tops[slot]));
        // A pixel size makes the font independent of the desktop's DPI and font settings.
        // pixelSize() returns -1 for a font set in points, so this check also requires pixel
        // sizing.
        QCOMPARE(label->font().pixelSize(), 11);
    }
    // The lists beside them and the rate captions too: no desktop font moves or clips them.
    const QString sheet = names[0].startsWith('L') ? "Land" : "Water";
    for (const char* role : {"SpeciesList", "LevelList", "RatePercent"})
        QCOMPARE(Control<QWidget>(window, qPrintable(sheet + role))->font().pixelSize(), 11);
    // These fixed texts back up the computed check. If the chance table or the rounding changes,
    // the shown percentages for the first and third slots show it.
    QCOMPARE(Control<QLabel>(window, qPrintable(names[0]))->text(), "20%");
    QCOMPARE(Control<QLabel>(window, qPrintable(names[2]))->text(), "15%");
}

void TestWindow::mapDropDown() {
    TCorvessa window;
    const auto* maps = Control<QComboBox>(window, "MapCombo");
    // MapCount must match the 255 items actually present, so a change to the map table shows up
    // here.
    QCOMPARE(maps->count(), MapCount);
    QCOMPARE(maps->count(), 255);
    QVERIFY(!maps->isEditable());
    // No map is picked before a ROM is open, so the drop-down starts with no current item.
    QCOMPARE(maps->currentIndex(), -1);
    QStringList items = Items(maps);
    // Every item must equal MapName for its own index, so the list may not be sorted or trimmed.
    // The index of an item is its map number.
    for (int map = 0; map < MapCount; ++map)
        QCOMPARE(items[map], MapName(map));
    QCOMPARE(items.first(), "Pallet Town");
    QCOMPARE(items[12], "Route 1");
    // Names repeat, and one ends in a space: items are kept as they are, unsorted.
    QVERIFY(items.contains("Copycat's House F1 "));
    // removeDuplicates() returns how many it removed. A count above zero proves that repeated
    // names were kept in the drop-down.
    QVERIFY(items.removeDuplicates() > 0);
}

// The species drop-downs are editable so a name can be typed. NoInsert stops typed text from ever
// becoming a new item.
void TestWindow::speciesDropDowns() {
    TCorvessa window;
    for (const char* name : {"LandSpeciesCombo", "WaterSpeciesCombo"}) {
        const auto* species = Control<QComboBox>(window, name);
        QCOMPARE(species->count(), 151);
        QVERIFY(species->isEditable());
        QCOMPARE(species->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(species->currentIndex(), -1);
        QCOMPARE(species->currentText(), QString());
        QCOMPARE(species->itemText(0), "Bulbasaur");
        QCOMPARE(species->itemText(150), "Mew");
        // Numbers from 1 to SpeciesCount - 1 are checked through SpeciesItemText against
        // SpeciesName.
        for (int k = 1; k < SpeciesCount; ++k)
            QCOMPARE(SpeciesItemText(species, k), SpeciesName(k));
        QVERIFY(species->completer());
        QCOMPARE(species->completer()->caseSensitivity(), Qt::CaseInsensitive);
    }
}

// picked is the species shown before typing, or -1 for none. A '\b' in typed stands for Backspace.
// index is what ShownSpecies must report, or -1 for none, and offered is the number of
// completions.
void TestWindow::speciesIndexFollowsText_data() {
    QTest::addColumn<int>("picked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("offered");
    // The picked and index numbers are those that ShowSpecies and ShownSpecies use, not row
    // positions. Row 150 holds Mew, yet number 151 is the one that gives "Mew".
    QTest::newRow("a whole name") << -1 << "Pidgey" << 16 << "Pidgey" << 1;
    QTest::newRow("any case") << -1 << "pIDGEY" << 16 << "Pidgey" << 1;
    // A prefix alone picks no species, even though it has completions. "pidg" begins three names.
    QTest::newRow("a beginning") << -1 << "pidg" << -1 << "pidg" << 3;
    QTest::newRow("a name, then more") << -1 << "Mewt" << -1 << "Mewt" << 1;
    QTest::newRow("no such species") << -1 << "Agumon" << -1 << "Agumon" << 0;
    // Typed text is appended after the picked name, so "Pidgey" becomes "Pidgeyx", which matches
    // no species.
    QTest::newRow("typed over a pick") << 16 << "x" << -1 << "Pidgeyx" << 0;
    QTest::newRow("a pick, erased") << 150 << "\b" << -1 << "Mewtw" << 1;
    // Three backspaces take the shown text down to "Mew", which is a whole name again, so its
    // number comes back.
    QTest::newRow("erased to a name") << 150 << "\b\b\b" << 151 << "Mew" << 2;
}

void TestWindow::speciesIndexFollowsText() {
    QFETCH(int, picked);
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, shown);
    QFETCH(int, offered);
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* species = Control<QComboBox>(window, "LandSpeciesCombo");
    // The drop-down starts disabled with no ROM open, so it is enabled by hand to accept keys.
    species->setEnabled(true);
    ShowSpecies(species, picked >= 0 ? std::optional<int>(picked) : std::nullopt);
    species->lineEdit()->setFocus();
    // end(false) moves the cursor to the end without selecting, so the typed keys append to the
    // shown name instead of replacing a selection.
    species->lineEdit()->end(false);
    for (const QChar c : typed) {
        if (c == '\b')
            QTest::keyClick(species->lineEdit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(species->lineEdit(), QString(c));
    }
    QCOMPARE(species->currentText(), shown);
    QCOMPARE(ShownSpecies(species).value_or(-1), index);
    // completionCount() reflects the prefix typed into the line edit, and it is case-insensitive,
    // as speciesDropDowns checks.
    QCOMPARE(species->completer()->completionCount(), offered);
}

void TestWindow::menu() {
    TCorvessa window;
    QCOMPARE(window.menuBar()->objectName(), "MainMenuBar");
    const QList<QAction*> top = window.menuBar()->actions();
    // File, then Edit with Randomize..., then View, then Help
    QCOMPARE(top.size(), 4);
    QCOMPARE(top.first()->menu()->objectName(), "FileMenu");
    QCOMPARE(top[1]->menu()->objectName(), "Edit1");
    QCOMPARE(top[1]->text(), "&Edit");
    QCOMPARE(top[2]->menu()->objectName(), "ViewMenu");
    QCOMPARE(top[2]->text(), "&View");
    QCOMPARE(top[3]->menu()->objectName(), "Help1");
    QCOMPARE(top[3]->text(), "&Help");
    const QList<QAction*> entries = top.first()->menu()->actions();
    const QStringList names{"OpenAction",   "OpenSymbolFileAction", "SaveAction", "SaveAsAction",
                            "ReloadAction", "BlankAction",          "ExitAction"};
    const QStringList texts{
        "&Open...", "Open S&ymbol File...", "&Save", "Save &As...", "&Reload", "", "E&xit"};
    const QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_O),
                                   QKeySequence(),
                                   QKeySequence(Qt::CTRL | Qt::Key_S),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                   QKeySequence(),
                                   QKeySequence(),
                                   QKeySequence(Qt::CTRL | Qt::Key_X)};
    // What needs an open file waits for one.
    const QStringList withFile{"OpenSymbolFileAction", "SaveAction", "SaveAsAction",
                               "ReloadAction"};
    QCOMPARE(entries.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(entries[i]->objectName(), names[i]);
        QCOMPARE(entries[i]->text(), texts[i]);
        QVERIFY(!entries[i]->isSeparator());
        QCOMPARE(entries[i]->shortcut(), keys[i]);
        // Entries in withFile must start disabled, and every other entry must start enabled.
        QCOMPARE(entries[i]->isEnabled(), !withFile.contains(names[i]));
    }
    // shortcut() returns only the first key of shortcuts(), so Exit's second key, Ctrl+Q, is
    // checked here on its own.
    QCOMPARE(entries[6]->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_X),
                                                           QKeySequence(Qt::CTRL | Qt::Key_Q)}));
    const QList<QAction*> view = top[2]->menu()->actions();
    QCOMPARE(view.size(), 2);
    QCOMPARE(view.first()->objectName(), "EnglishNamesAction");
    QCOMPARE(view[1]->objectName(), "MapAction");
    QCOMPARE(view[1]->text(), "&Map");
    // The English names entry starts unchecked and enabled.
    QVERIFY(view.first()->isCheckable());
    QVERIFY(!view.first()->isChecked());
    QVERIFY(view.first()->isEnabled());
    const QList<QAction*> help = top[3]->menu()->actions();
    QCOMPARE(help.size(), 1);
    QCOMPARE(help.first()->objectName(), "About1");
    QCOMPARE(help.first()->text(), "&About Corvessa");
    QVERIFY(help.first()->isEnabled());
}

// The Undo and Redo texts name the last step, so accessKeys makes a rate change on map 12 before
// it reads them. Item 12 of the map drop-down is "Route 1".
void TestWindow::accessKeys_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry"); // empty for the menu itself
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("menuKey"); // with Alt, on the window
    QTest::addColumn<int>("entryKey");
    QTest::newRow("File > Open") << "FileMenu"
                                 << "OpenAction"
                                 << "&Open..." << int(Qt::Key_F) << int(Qt::Key_O);
    QTest::newRow("File > Save") << "FileMenu"
                                 << "SaveAction"
                                 << "&Save" << int(Qt::Key_F) << int(Qt::Key_S);
    QTest::newRow("File > Exit") << "FileMenu"
                                 << "ExitAction"
                                 << "E&xit" << int(Qt::Key_F) << int(Qt::Key_X);
    QTest::newRow("Edit > Undo") << "Edit1"
                                 << "UndoAction"
                                 << "&Undo Rate Route 1 land" << int(Qt::Key_E) << int(Qt::Key_U);
    QTest::newRow("Edit > Redo") << "Edit1"
                                 << "RedoAction"
                                 << "&Redo Rate Route 1 land" << int(Qt::Key_E) << int(Qt::Key_R);
    QTest::newRow("Edit > Find Species") << "Edit1"
                                         << "FindSpeciesAction"
                                         << "&Find Species..." << int(Qt::Key_E) << int(Qt::Key_F);
    QTest::newRow("Edit > Randomize") << "Edit1"
                                      << "RandomizeAction"
                                      << "Rando&mize..." << int(Qt::Key_E) << int(Qt::Key_M);
    QTest::newRow("View > English Species Names")
        << "ViewMenu"
        << "EnglishNamesAction"
        << "&English Species Names" << int(Qt::Key_V) << int(Qt::Key_E);
}

void TestWindow::accessKeys() {
    // Alt and the menu's key open it; the entry's key, unique in its menu, chooses the entry.
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(int, menuKey);
    QFETCH(int, entryKey);
    // This builds a ROM whose map 12 points to a block, so picking that map gives the sheet
    // controls a table to edit.
    RomBuilder rom('R');
    rom.Pointer(12, 0xE400).Block(0xE400, 25, FullSlots());
    Editor editor(rom);
    TCorvessa& window = editor.Window;
    PickMap(window, 12);
    auto* rate = Control<QSlider>(window, "LandRateSlider");
    // One Right key moves the slider one step, which records an undoable step. For the Redo row,
    // that step is undone first so that Redo is enabled.
    QTest::keyClick(rate, Qt::Key_Right); // a step, for Undo
    if (entry == "RedoAction")
        Control<QAction>(window, "UndoAction")->trigger();
    auto* action = Control<QAction>(window, qPrintable(entry));
    QCOMPARE(action->text(), text);
    // The comparison is case-insensitive, because access keys ignore case.
    const QChar key = QChar(entryKey).toLower();
    for (const QAction* other : Control<QMenu>(window, qPrintable(menu))->actions()) {
        // Entries without an '&' have no access key and cannot clash, so they are skipped.
        const qsizetype mark = other->text().indexOf('&');
        if (other != action && mark >= 0)
            QVERIFY2(other->text().at(mark + 1).toLower() != key, qPrintable(other->text()));
    }

    QSignalSpy chosen(action, &QAction::triggered);
    // Exit asks a question, and it is answered No so that the window stays open. Any other entry's
    // dialog is closed with Escape so that the test goes on.
    ModalAnswers answers;
    // What the entry opens, closed by Esc; Exit's question answered No.
    if (entry == "ExitAction")
        answers.Box(QMessageBox::No);
    else
        answers.Then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // The window must be active, with focus on one of its controls, for Alt and a letter to reach
    // the menu bar.
    QApplication::setActiveWindow(&window);
    rate->setFocus();
    QTest::keyClick(&window, Qt::Key(menuKey), Qt::AltModifier);
    // The menu opened by Alt and its key is the active popup, and it is identified by its
    // objectName.
    QWidget* shown = QApplication::activePopupWidget();
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), menu);
    QTest::keyClick(shown, Qt::Key(entryKey));
    // A single triggered signal shows that the entry's key chose that entry and no other.
    QCOMPARE(chosen.size(), 1);
    // Choosing the entry must close the menu.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void TestWindow::aboutBox() {
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Two answers are queued, one for each trigger below. The first only reads whether the box's
    // label follows links, and the second presses Ok and records what the box showed.
    ModalAnswers answers;
    BoxSeen seen;
    bool followsLinks = false;
    answers.Then([&followsLinks](QWidget* modal) {
        // "qt_msgbox_label" is the object name that QMessageBox gives its text label.
        auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        followsLinks = label->openExternalLinks();
    });
    // The same box again, answered with its button.
    answers.Box(QMessageBox::Ok, &seen);
    Control<QAction>(window, "About1")->trigger();
    Control<QAction>(window, "About1")->trigger();
    // No answers left over means that each trigger opened a modal box.
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(seen.Title, "About Corvessa");
    // CORVESSA_VERSION is joined to the literal at compile time, so the text must name the version
    // being built.
    QVERIFY2(seen.Text.contains(QStringLiteral("Corvessa " CORVESSA_VERSION)),
             qPrintable(seen.Text));
    QVERIFY(seen.Text.contains("GNU General Public License, version 3"));
    QVERIFY(seen.Text.contains("GPL-3.0-or-later"));
    QVERIFY(seen.Text.contains("<a href=\"man:corvessa(1)\">corvessa(1)</a>"));
    QVERIFY(followsLinks);
}

void TestWindow::shortcutsWorkOnlyWhileEnabled() {
    TCorvessa window;
    window.show();
    // Shortcuts reach actions only in the active window, so this waits for activation rather than
    // just exposure.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy saved(Control<QAction>(window, "SaveAction"), &QAction::triggered);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // Save is disabled while no file is open, so Ctrl+S must not trigger it.
    QCOMPARE(saved.size(), 0);
    // The same key path reaches an enabled entry: Ctrl+O shows the dialog.
    bool dialogShown = false;
    ModalAnswers answers;
    answers.Then([&dialogShown](QWidget* modal) {
        dialogShown = qobject_cast<QFileDialog*>(modal) != nullptr;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(dialogShown);
    // Cancelling the dialog with Escape leaves the document without a ROM file.
    QCOMPARE(window.Document().RomFileName(), QString());
}

void TestWindow::emptyEntryDoesNothing() {
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* empty = Control<QAction>(window, "BlankAction");
    // Any event the trigger posts is processed before the checks. Afterwards, no modal may be open
    // and the state must be the same as at the start.
    empty->trigger();
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!Control<QAction>(window, "SaveAction")->isEnabled());
    QCOMPARE(Control<QLabel>(window, "GameNameLabel")->text(), "None");
}

void TestWindow::openDialogFilter() {
    QTemporaryDir folder;
    // The names mix letter case and include a file called "gb" with no extension. They also
    // include two extensions that do not match, so only four files should pass the filter.
    for (const char* name :
         {"red.gb", "yellow.gbc", "RED.GB", "Yellow.GBC", "notes.txt", "blue.gba", "gb"})
        QVERIFY(WriteFileBytes(folder.filePath(name), "x"));
    TCorvessa window;
    QString filterShown;
    QStringList listed;
    ModalAnswers answers;
    answers.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // The dialog must not be native, so that QFileDialog's own child widgets "fileTypeCombo"
        // and "listView" exist and can be read.
        QCOMPARE(dialog->objectName(), "OpenRomDialog1");
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->setDirectory(folder.path());
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        QCOMPARE(types->count(), 1);
        filterShown = types->currentText();
        auto* view = dialog->findChild<QListView*>("listView");
        const auto names = [view] {
            QStringList found;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                found << view->model()->index(row, 0, view->rootIndex()).data().toString();
            // Sorting makes the comparison independent of the view's order. QStringList::sort is
            // case-sensitive, so upper-case names come first.
            found.sort();
            return found;
        };
        // The file model fills its rows asynchronously, so QTRY_COMPARE waits until the four
        // matching files appear.
        QTRY_COMPARE(names().size(), 4);
        listed = names();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    window.OpenChosen();
    QCOMPARE(filterShown, "Gameboy Roms (*.gb,*.gbc)");
    // Both cases of each extension are listed, so the filter matches without regard to case.
    QCOMPARE(listed, (QStringList{"RED.GB", "Yellow.GBC", "red.gb", "yellow.gbc"}));
}

// Each order starts at the sheet's species list, visits its controls, goes to MapCombo and
// TableTabs, and comes back to the list. The Water sheet has its own order.
void TestWindow::tabOrder_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("land") << "LandTab"
                          << QStringList{"LandSpeciesList", "LandLevelList",  "LandSpeciesCombo",
                                         "LandLevelSpin",   "LandRateSlider", "LandReplaceButton",
                                         "MapCombo",        "TableTabs",      "LandSpeciesList"};
    QTest::newRow("water") << "WaterTab" << QStringList{"WaterSpeciesList",   "WaterRateSlider",
                                                        "WaterReplaceButton", "WaterLevelSpin",
                                                        "WaterSpeciesCombo",  "WaterLevelList",
                                                        "MapCombo",           "TableTabs",
                                                        "WaterSpeciesList"};
}

void TestWindow::tabOrder() {
    QFETCH(QString, sheet);
    QFETCH(QStringList, order);
    QTemporaryDir folder;
    // This writes a ROM whose map 12 points to two blocks, so that both sheets have slots. The
    // file goes in a temporary folder that is removed when the test ends.
    const QString rom = WriteRom(folder, RomBuilder()
                                             .Pointer(12, 0xE400)
                                             .Block(0xE400, 10, FullSlots())
                                             .Block(0xE415, 5, FullSlots()));
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.OpenRomFile(rom);
    PickMap(window, 12);
    Control<QTabWidget>(window, "TableTabs")
        ->setCurrentWidget(Control<QWidget>(window, qPrintable(sheet)));
    // A row picked, so that Replace has a slot to edit and takes its place in the order.
    ClickRow(Control<QListWidget>(window, qPrintable(order.first())), 0);
    Control<QWidget>(window, qPrintable(order.first()))->setFocus(Qt::TabFocusReason);
    const auto focused = [&window] {
        // Drop-downs, spin editors and the page control pass their focus to a part inside.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
                return w->objectName();
        }
        return QString();
    };
    QStringList visited{focused()};
    // A list of nine names takes eight Tab presses, and the last name checks that focus wraps back
    // to the start.
    for (int step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    QCOMPARE(visited, order);
}

void TestWindow::errorBox() {
    QTemporaryDir folder;
    // The file name lies in a new, empty temporary folder, so the file cannot exist.
    const QString missing = folder.filePath("missing.gb");
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoxSeen seen;
    ModalAnswers answers;
    answers.Box(QMessageBox::Ok, &seen);
    // The failure shows a modal box, and the queued answer closes it with Ok so that OpenRomFile
    // returns.
    window.OpenRomFile(missing);
    QVERIFY(seen.Shown);
    QCOMPARE(seen.Title, "Corvessa");
    // The path is shown in double quotes exactly as it was passed.
    QCOMPARE(seen.Text, QStringLiteral("Unable to open file \"%1\"").arg(missing));
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Buttons, QMessageBox::Ok);
    // The event loop goes on and nothing changed.
    QVERIFY(window.isVisible());
    QCOMPARE(window.Document().RomFileName(), QString());
    QVERIFY(!Control<QAction>(window, "SaveAction")->isEnabled());
    QVERIFY(!Control<QComboBox>(window, "MapCombo")->isEnabled());
}

// QTEST_MAIN creates the application and runs every private slot. Each _data slot runs before its
// test.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
