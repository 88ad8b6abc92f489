// The window under a real X server with a window manager, driven by real input events
// (xdotool through the XTEST extension): what offscreen tests cannot see, such as pop-ups
// that take the next click, fonts from the desktop and the window manager's frame.
// Run by with-x-server.sh; ctest runs it with Qt's own theme and with the GTK theme.
#include "find_species_dialog.h"
#include "hack_fixture.h"
#include "named_release_fixture.h"
#include "rod_fixture.h"
#include "seven_slot_fixture.h"
#include "species/species_table.h"
#include "window_driver.h"

#include <QCompleter>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace corvessa;

namespace {

constexpr int Slow = 60000; // ms; a busy two-core machine has taken over 20 s for one step

// Starts xdotool and returns at once: a key may open a modal dialog, whose event loop must
// keep running while the next input is typed.
QProcess* Xdo(const QStringList& arguments) {
    auto* process = new QProcess(qApp);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral("xdotool"), arguments);
    if (!process->waitForStarted())
        qFatal("cannot run xdotool");
    return process;
}

// Runs xdotool to its end while the event loop goes on.
void XdoAndWait(const QStringList& arguments) {
    QProcess* process = Xdo(arguments);
    bool done = false;
    QObject::connect(process, &QProcess::finished, [&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, Slow);
}

// A real click of the left button at a point of widget (its centre by default).
void Click(const QWidget* widget, QPoint at = QPoint(-1, -1)) {
    const QPoint global = widget->mapToGlobal(at.x() < 0 ? widget->rect().center() : at);
    XdoAndWait({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y()),
                "click", "1"});
}

void Key(const QString& keys) {
    XdoAndWait({"key", keys});
}

// Runs then once, when the open dialog is on screen with the focus.
class WhenDialogShown {
  public:
    explicit WhenDialogShown(std::function<void(QFileDialog*)> then) : Then(std::move(then)) {
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow())
                return;
            Poll.stop();
            Then(dialog);
        });
        Poll.start(20);
    }

  private:
    QTimer Poll;
    std::function<void(QFileDialog*)> Then;
};

// Runs each step's action once its condition holds, one step after another, from a timer:
// inside a modal dialog's event loop too.
class InTurn {
  public:
    struct Step {
        std::function<bool()> Ready;
        std::function<void()> Action;
    };

    explicit InTurn(std::vector<Step> steps) : Steps(std::move(steps)) {
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            if (Done() || !Steps[Next].Ready())
                return;
            Steps[Next++].Action();
        });
        Poll.start(20);
    }
    bool Done() const { return Next == Steps.size(); }

  private:
    QTimer Poll;
    std::vector<Step> Steps;
    size_t Next = 0;
};

// The user types name into the focused field, then presses Enter.
void TypeThenEnter(const QString& name) {
    QProcess* typing = Xdo({"type", "--delay", "20", name});
    QObject::connect(typing, &QProcess::finished, [] { Xdo({"key", "Return"}); });
}

void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, Slow))
        qFatal("the window never became active");
}

RomBuilder Fixture() {
    RomBuilder rom('R');
    rom.Pointer(12, 0xE400).Block(0xE400, 25, FullSlots()).Block(0xE415, 5, FullSlots());
    return rom;
}

} // namespace

class TestRealInput : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void firstInputAfterATypedOpen_data();
    void firstInputAfterATypedOpen();
    void openDialogListsRomsInAnyCase();
    void firstClickOnReplaceReplaces_data();
    void firstClickOnReplaceReplaces();
    void rowsStayBesideTheirChances_data();
    void rowsStayBesideTheirChances();
    void frameIsCentred();
    void undoKeys();
    void findFromATextField();
    void fishingByHand();
    void noAtAMapChangeKeepsTheSave();
    void enterInEachField_data();
    void enterInEachField();
    void quitKeys_data();
    void quitKeys();
    void firstDownInAList_data();
    void firstDownInAList();
    void hackEditedThroughItsOwnTable();
    void sevenSlotsEditedByHand();
    void imageNameTypedAndCompleted();
};

void TestRealInput::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), "xcb");
}

void TestRealInput::firstInputAfterATypedOpen_data() {
    QTest::addColumn<bool>("byClick");
    QTest::newRow("a click on the map drop-down") << true;
    QTest::newRow("Ctrl+S") << false;
}

void TestRealInput::firstInputAfterATypedOpen() {
    // The dialog's name completion shows its pop-up while the name is typed; Enter opens.
    QFETCH(bool, byClick);
    QTemporaryDir folder;
    TCorvessa window;
    ShowActive(window);
    // The second Open is where a dialog kept from the first one failed.
    for (const char* name : {"red.gb", "blue.gb"}) {
        const QString rom = WriteRom(folder, Fixture(), name);
        WhenDialogShown typeName([&rom](QFileDialog*) { TypeThenEnter(rom); });
        Xdo({"key", "ctrl+o"});
        QTRY_COMPARE_WITH_TIMEOUT(window.Document().RomFileName(), rom, Slow);
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), Slow);
    }
    if (byClick) {
        auto* maps = Control<QComboBox>(window, "MapCombo");
        Click(maps);
        QTRY_VERIFY_WITH_TIMEOUT(maps->view()->isVisible(), Slow);
        Key("Escape");
    } else {
        QSignalSpy saved(Control<QAction>(window, "SaveAction"), &QAction::triggered);
        Key("ctrl+s");
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, Slow);
    }
}

void TestRealInput::openDialogListsRomsInAnyCase() {
    // Qt's own dialog, with the GTK theme too: the whole filter text, and patterns in any case.
    QTemporaryDir folder;
    for (const char* name :
         {"red.gb", "RED.GB", "yellow.gbc", "YELLOW.GBC", "notes.txt", "blue.gba", "gb"})
        QVERIFY(WriteFileBytes(folder.filePath(name), "x"));
    TCorvessa window;
    ShowActive(window);
    QString filterShown;
    QStringList listed;
    bool seen = false;
    WhenDialogShown look([&](QFileDialog* dialog) {
        seen = true;
        dialog->setDirectory(folder.path());
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* view = dialog->findChild<QListView*>("listView");
        if (types && view && types->isVisible()) {
            filterShown = types->currentText();
            const auto names = [view] {
                QStringList found;
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    found << view->model()->index(row, 0, view->rootIndex()).data().toString();
                found.sort();
                return found;
            };
            for (int wait = 0; wait < 100 && names().size() < 4; ++wait)
                QTest::qWait(50);
            listed = names();
        }
        Xdo({"key", "Escape"});
    });
    Xdo({"key", "ctrl+o"});
    QTRY_VERIFY_WITH_TIMEOUT(seen && !QApplication::activeModalWidget(), Slow);
    QCOMPARE(filterShown, "Gameboy Roms (*.gb,*.gbc)");
    QCOMPARE(listed, (QStringList{"RED.GB", "YELLOW.GBC", "red.gb", "yellow.gbc"}));
}

void TestRealInput::firstClickOnReplaceReplaces_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("typed");
    QTest::newRow("land, Pidgeot") << "Land"
                                   << "Pidgeot";
    QTest::newRow("water, in lower case") << "Water"
                                          << "pidgeot";
}

void TestRealInput::firstClickOnReplaceReplaces() {
    // "Pidgeot" also begins "Pidgeotto": the completion list stays open over the level box.
    QFETCH(QString, sheet);
    QFETCH(QString, typed);
    Editor editor(Fixture());
    ShowActive(editor.Window);
    PickMap(editor.Window, 12);
    const SheetUi ui(editor.Window, sheet);
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(ui.Page);
    Click(ui.PkmnBox, ui.PkmnBox->visualItemRect(ui.PkmnBox->item(1)).center());
    QTRY_COMPARE_WITH_TIMEOUT(ui.PkmnBox->currentRow(), 1, Slow);
    Click(ui.PkmnCombo->lineEdit());
    Key("ctrl+a");
    XdoAndWait({"type", "--delay", "20", typed});
    QTRY_VERIFY_WITH_TIMEOUT(ui.PkmnCombo->completer()->popup()->isVisible(), Slow);
    const int pidgeot = *FindSpeciesByName("Pidgeot");

    Click(ui.ReplaceBtn);
    QTRY_COMPARE_WITH_TIMEOUT(ui.Block.Slot(1).Species, SpeciesIds[pidgeot], Slow);
    QCOMPARE(ui.Block.Slot(1).Level, FullSlots()[1].Level);
    QCOMPARE(ui.PkmnBox->item(1)->text(), "Pidgeot");
    QCOMPARE(ui.PkmnCombo->currentText(), "Pidgeot");
    QVERIFY(!ui.PkmnCombo->completer()->popup()->isVisible());
    QVERIFY(editor.Window.Document().IsModified());
}

void TestRealInput::rowsStayBesideTheirChances_data() {
    QTest::addColumn<int>("points");
    for (int points : {9, 11, 12, 16})
        QTest::addRow("%d-point desktop font", points) << points;
}

void TestRealInput::rowsStayBesideTheirChances() {
    // A click beside chance label i picks row i, which is slot i; no text is cut off.
    QFETCH(int, points);
    const QFont desktop = QApplication::font();
    QApplication::setFont(QFont(desktop.family(), points));
    const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
    Editor editor(Fixture());
    ShowActive(editor.Window);
    PickMap(editor.Window, 12);
    auto* pages = Control<QTabWidget>(editor.Window, "TableTabs");
    for (const QString sheet : {"Land", "Water"}) {
        const SheetUi ui(editor.Window, sheet);
        pages->setCurrentWidget(ui.Page);
        QList<QLabel*> chances;
        for (QLabel* label : ui.Page->findChildren<QLabel*>()) {
            if (label->objectName().contains("Chance"))
                chances << label;
        }
        std::sort(chances.begin(), chances.end(),
                  [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
        QCOMPARE(chances.size(), MaxSlots);
        QList<QLabel*> captions = chances;
        captions << ui.Percent;
        for (QLabel* caption : captions)
            QVERIFY2(caption->fontMetrics().height() <= caption->height(),
                     qPrintable(caption->objectName()));
        for (QListWidget* list : {ui.PkmnBox, ui.LvlBox}) {
            QVERIFY(!list->verticalScrollBar()->isVisible());
            for (int slot = 0; slot < MaxSlots; ++slot) {
                const QRect row = list->visualItemRect(list->item(slot));
                QVERIFY(list->viewport()->rect().contains(row));
                QVERIFY2(list->fontMetrics().height() <= row.height(),
                         qPrintable(list->objectName()));
                const QPoint beside = list->viewport()->mapFromGlobal(
                    chances[slot]->mapToGlobal(chances[slot]->rect().center()));
                Click(list->viewport(), QPoint(row.center().x(), beside.y()));
                QTRY_COMPARE_WITH_TIMEOUT(list->currentRow(), slot, Slow);
            }
        }
    }
}

void TestRealInput::frameIsCentred() {
    TCorvessa window;
    ShowActive(window);
    // The window manager has framed it: a title bar above the client area.
    QTRY_VERIFY_WITH_TIMEOUT(window.frameGeometry().top() < window.geometry().top(), Slow);
    const QPoint centre = window.screen()->availableGeometry().center();
    QTRY_VERIFY_WITH_TIMEOUT((window.frameGeometry().center() - centre).manhattanLength() <= 2,
                             Slow);
}

void TestRealInput::undoKeys() {
    // A drag with the mouse is one step. Under X11 a text field takes Ctrl+Shift+Z alone for
    // its own redo: Ctrl+Y must still act on its text there, and not redo the window's step.
    Editor editor(Fixture());
    ShowActive(editor.Window);
    PickMap(editor.Window, 12);
    const SheetUi land(editor.Window, "Land");
    auto* undo = Control<QAction>(editor.Window, "UndoAction");
    auto* redo = Control<QAction>(editor.Window, "RedoAction");
    const int rate = land.Block.Rate();
    const QPoint handle = land.RateTrack->mapToGlobal(SliderHandle(land.RateTrack));
    const auto at = [&handle](int dx) {
        return QStringList{"mousemove", "--sync", QString::number(handle.x() + dx),
                           QString::number(handle.y())};
    };
    XdoAndWait(at(0) << "mousedown"
                     << "1");
    for (int dx : {10, 20, 30, 40})
        XdoAndWait(at(dx));
    XdoAndWait({"mouseup", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(!land.RateTrack->isSliderDown(), Slow);
    const int dragged = land.Block.Rate();
    QVERIFY(dragged > rate + 5);
    Key("ctrl+z");
    QTRY_COMPARE_WITH_TIMEOUT(int(land.Block.Rate()), rate, Slow);
    QVERIFY(!undo->isEnabled());
    Key("ctrl+y");
    QTRY_COMPARE_WITH_TIMEOUT(int(land.Block.Rate()), dragged, Slow);
    Key("ctrl+shift+z"); // nothing left to redo
    Key("ctrl+z");
    QTRY_COMPARE_WITH_TIMEOUT(int(land.Block.Rate()), rate, Slow);

    ClickRow(land.PkmnBox, 0);
    Click(land.LvlEdit);
    Key("End");
    XdoAndWait({"type", "5"});
    const QString typed = QString::number(FullSlots()[0].Level) + "5";
    QTRY_COMPARE_WITH_TIMEOUT(land.LvlEdit->text(), typed, Slow);
    Key("ctrl+z");
    QTRY_COMPARE_WITH_TIMEOUT(land.LvlEdit->text(), QString::number(FullSlots()[0].Level), Slow);
    Key("ctrl+y");
    QTRY_COMPARE_WITH_TIMEOUT(land.LvlEdit->text(), typed, Slow);
    QCOMPARE(int(land.Block.Rate()), rate);
    QVERIFY(redo->isEnabled());
}

void TestRealInput::findFromATextField() {
    // Ctrl+F in the species field opens Find; Enter on the first row shows its slot. The
    // dialog is modal: each key goes once the one before has shown its effect.
    Editor editor(Fixture());
    ShowActive(editor.Window);
    PickMap(editor.Window, 12);
    const SheetUi ui(editor.Window, "Land");
    Click(ui.PkmnCombo->lineEdit());
    QTRY_VERIFY_WITH_TIMEOUT(ui.PkmnCombo->lineEdit()->hasFocus(), Slow);
    const auto dialog = [] {
        auto* found = qobject_cast<FindSpeciesDialog*>(QApplication::activeModalWidget());
        return found && found->isActiveWindow() ? found : nullptr;
    };
    const auto species = [&] { return Control<QComboBox>(*dialog(), "Species1"); };
    const auto places = [&] { return Control<QListWidget>(*dialog(), "Places1"); };
    int rows = -1;
    InTurn steps({{[&] { return dialog() && species()->lineEdit()->hasFocus(); },
                   [] {
                       Xdo({"type", "--delay", "20", "Pikachu"});
                   }},
                  {[&] {
                       return dialog() && species()->currentText() == "Pikachu" &&
                              species()->completer()->popup()->isVisible();
                   },
                   [] {
                       Xdo({"key", "Escape"});
                   }},
                  {[&] { return dialog() && !species()->completer()->popup()->isVisible(); },
                   [&] {
                       rows = places()->count();
                       Xdo({"key", "Tab"});
                   }},
                  {[&] { return dialog() && places()->hasFocus(); },
                   [] {
                       Xdo({"key", "Return"});
                   }}});
    Xdo({"key", "ctrl+f"});
    QTRY_VERIFY_WITH_TIMEOUT(steps.Done() && !QApplication::activeModalWidget(), Slow);
    QCOMPARE(rows, 2);                     // its land and water tables
    QCOMPARE(ui.PkmnBox->currentRow(), 9); // Pikachu's slot
    QCOMPARE(ui.PkmnCombo->currentText(), "Pikachu");
}

void TestRealInput::fishingByHand() {
    // Route 20 has land and a Super Rod group that three other maps share. A click on the
    // Fishing tab, on a row, a species typed with its completion open, Replace and Ctrl+S: the
    // file holds the species at the entry's byte alone, and another map of the group shows it.
    constexpr int Route20 = 31;
    constexpr int Cinnabar = 8;
    RomBuilder rom = Fixture();
    rom.Pointer(Route20, 0xD100).Block(0xD100, 15, FullSlots());
    rods::PutRedBlueRods(rom);
    Editor editor(rom);
    ShowActive(editor.Window);
    PickMap(editor.Window, Route20);
    auto* pages = Control<QTabWidget>(editor.Window, "TableTabs");
    auto* sheet = Control<QWidget>(editor.Window, "FishingTab");
    auto* species = Control<QListWidget>(editor.Window, "FishingSpeciesList");
    auto* combo = Control<QComboBox>(editor.Window, "FishingSpeciesCombo");
    QVERIFY(pages->currentWidget() != sheet);
    Click(pages->tabBar(), pages->tabBar()->tabRect(pages->indexOf(sheet)).center());
    QTRY_COMPARE_WITH_TIMEOUT(pages->currentWidget(), sheet, Slow);
    Click(species->viewport(), species->visualItemRect(species->item(1)).center());
    QTRY_COMPARE_WITH_TIMEOUT(species->currentRow(), 1, Slow);
    Click(combo->lineEdit());
    Key("ctrl+a");
    XdoAndWait({"type", "--delay", "20", "Starmie"});
    QTRY_COMPARE_WITH_TIMEOUT(combo->currentText(), "Starmie", Slow);
    Click(Control<QPushButton>(editor.Window, "FishingReplaceButton"));
    QTRY_COMPARE_WITH_TIMEOUT(species->item(1)->text(), "Starmie", Slow);
    QVERIFY(editor.Window.Document().IsModified());

    Key("ctrl+s");
    QByteArray expected = editor.Original;
    expected[rods::SeaGroup + 4] = char(SpeciesIds[*FindSpeciesByName("Starmie")]);
    QTRY_VERIFY_WITH_TIMEOUT(ReadFileBytes(editor.Rom) == expected, Slow);
    QVERIFY(!editor.Window.Document().IsModified());
    PickMap(editor.Window, Cinnabar);
    QTRY_COMPARE_WITH_TIMEOUT(species->item(1)->text(), "Starmie", Slow);
}

void TestRealInput::noAtAMapChangeKeepsTheSave() {
    // The slider one key right (25 to 26), Ctrl+S, Ctrl+Z, Ctrl+Y, a new level for slot 0 and
    // Replace; then Route 2 picked in the drop-down, a click on No at "Save changes?", and
    // Route 1 again. The saved rate shows, the file holds it, and Undo and Redo reach it.
    constexpr int Route1 = 12;
    constexpr int Route2 = 13;
    RomBuilder rom = Fixture();
    rom.Pointer(Route2, 0xD100).Block(0xD100, 20, FullSlots());
    Editor editor(rom);
    TCorvessa& window = editor.Window;
    ShowActive(window);
    PickMap(window, Route1);
    const SheetUi land(window, "Land");
    auto* undo = Control<QAction>(window, "UndoAction");
    auto* redo = Control<QAction>(window, "RedoAction");
    const auto fileRate = [&editor] { return quint8(ReadFileBytes(editor.Rom).at(0xE400)); };
    QCOMPARE(land.RateTrack->value(), 25);
    Click(land.RateTrack, SliderHandle(land.RateTrack));
    QTRY_VERIFY_WITH_TIMEOUT(land.RateTrack->hasFocus(), Slow);
    Key("Right");
    QTRY_COMPARE_WITH_TIMEOUT(int(land.Block.Rate()), 26, Slow);
    const QString savedCaption = land.Percent->text();
    Key("ctrl+s");
    QTRY_COMPARE_WITH_TIMEOUT(fileRate(), 26, Slow);
    Key("ctrl+z");
    QTRY_COMPARE_WITH_TIMEOUT(int(land.Block.Rate()), 25, Slow);
    Key("ctrl+y");
    QTRY_COMPARE_WITH_TIMEOUT(int(land.Block.Rate()), 26, Slow);
    Click(land.PkmnBox->viewport(), land.PkmnBox->visualItemRect(land.PkmnBox->item(0)).center());
    QTRY_COMPARE_WITH_TIMEOUT(land.PkmnBox->currentRow(), 0, Slow);
    Click(land.LvlEdit);
    Key("ctrl+a");
    XdoAndWait({"type", "--delay", "20", "42"});
    QTRY_COMPARE_WITH_TIMEOUT(land.LvlEdit->value(), 42, Slow);
    Click(land.ReplaceBtn);
    QTRY_COMPARE_WITH_TIMEOUT(int(land.Block.Slot(0).Level), 42, Slow);

    auto* maps = Control<QComboBox>(window, "MapCombo");
    const auto pick = [&](const char* key) {
        Click(maps);
        QTRY_VERIFY_WITH_TIMEOUT(maps->view()->isVisible(), Slow);
        Key(key);
        Key("Return");
    };
    const auto question = [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->isActiveWindow() ? box : nullptr;
    };
    QString asked;
    InTurn answer({{[&] { return question() != nullptr; },
                    [&] {
                        asked = question()->text();
                        const QAbstractButton* no = question()->button(QMessageBox::No);
                        const QPoint at = no->mapToGlobal(no->rect().center());
                        Xdo({"mousemove", "--sync", QString::number(at.x()),
                             QString::number(at.y()), "click", "1"});
                    }}});
    pick("Down");
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done() && !QApplication::activeModalWidget(), Slow);
    QCOMPARE(asked, "Save changes?");
    QTRY_COMPARE_WITH_TIMEOUT(window.Document().ShownMap(), Route2, Slow);
    pick("Up");
    QTRY_COMPARE_WITH_TIMEOUT(window.Document().ShownMap(), Route1, Slow);
    QVERIFY(!QApplication::activeModalWidget());

    QCOMPARE(land.RateTrack->value(), 26);
    QCOMPARE(land.Percent->text(), savedCaption);
    QCOMPARE(int(land.Block.Slot(0).Level), int(FullSlots()[0].Level));
    QCOMPARE(fileRate(), 26);
    QVERIFY(!window.Document().HasUnsavedSteps());
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    Key("ctrl+z");
    QTRY_COMPARE_WITH_TIMEOUT(land.RateTrack->value(), 25, Slow);
    Key("ctrl+y");
    QTRY_COMPARE_WITH_TIMEOUT(land.RateTrack->value(), 26, Slow);
    QCOMPARE(land.Percent->text(), savedCaption);
    QVERIFY(!window.Document().HasUnsavedSteps());
}

void TestRealInput::enterInEachField_data() {
    QTest::addColumn<bool>("inLevel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("species");
    QTest::addColumn<int>("level");
    QTest::newRow("level") << true << "42"
                           << "Pidgey" << 42;
    // The completion list is open at Enter: "Mew" also begins "Mewtwo".
    QTest::newRow("species, a whole name") << false << "Mew"
                                           << "Mew" << 3;
    QTest::newRow("species, completed") << false << "lapr"
                                        << "Lapras" << 3;
}

void TestRealInput::enterInEachField() {
    // One Enter replaces, with the name the completion list offers first.
    QFETCH(bool, inLevel);
    QFETCH(QString, typed);
    QFETCH(QString, species);
    QFETCH(int, level);
    Editor editor(Fixture());
    ShowActive(editor.Window);
    PickMap(editor.Window, 12);
    const SheetUi land(editor.Window, "Land");
    Click(land.PkmnBox, land.PkmnBox->visualItemRect(land.PkmnBox->item(0)).center());
    QTRY_COMPARE_WITH_TIMEOUT(land.PkmnBox->currentRow(), 0, Slow);
    QWidget* field = inLevel ? static_cast<QWidget*>(land.LvlEdit) : land.PkmnCombo->lineEdit();
    Click(field);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus() || field->isAncestorOf(qApp->focusWidget()), Slow);
    Key("ctrl+a");
    XdoAndWait({"type", "--delay", "20", typed});
    if (!inLevel)
        QTRY_VERIFY_WITH_TIMEOUT(land.PkmnCombo->completer()->popup()->isVisible(), Slow);
    Key("Return");
    const EncounterSlot replaced{quint8(level), SpeciesIds[*FindSpeciesByName(species)]};
    QTRY_COMPARE_WITH_TIMEOUT(land.Block.Slot(0), replaced, Slow);
    QCOMPARE(land.PkmnBox->item(0)->text(), species);
    QCOMPARE(land.PkmnCombo->currentText(), species);
    QVERIFY(!land.PkmnCombo->completer()->popup()->isVisible());
    QCOMPARE(editor.Window.Document().Steps().count(), 1);
}

void TestRealInput::quitKeys_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Ctrl+Q") << QStringList{"ctrl+q"};
    QTest::newRow("Alt+F, then X") << QStringList{"alt+f", "x"};
}

void TestRealInput::quitKeys() {
    // From the species field, where Ctrl+Q and the letters are text keys.
    QFETCH(QStringList, keys);
    Editor editor(Fixture());
    ShowActive(editor.Window);
    PickMap(editor.Window, 12);
    const SheetUi land(editor.Window, "Land");
    Click(land.PkmnCombo->lineEdit());
    QTRY_VERIFY_WITH_TIMEOUT(land.PkmnCombo->lineEdit()->hasFocus(), Slow);
    auto* file = Control<QMenu>(editor.Window, "FileMenu");
    for (const QString& key : keys) {
        Key(key);
        if (key == "alt+f")
            QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), Slow);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!editor.Window.isVisible(), Slow);
    QCOMPARE(land.PkmnCombo->currentText(), QString());
}

void TestRealInput::firstDownInAList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("backTabs"); // from the species field, by the land sheet's tab order
    QTest::newRow("species") << "LandSpeciesList" << 2;
    QTest::newRow("levels") << "LandLevelList" << 1;
}

void TestRealInput::firstDownInAList() {
    // The focus comes by Shift+Tab, which makes row 0 current unselected; then Alt+E, U from
    // the list takes back a rate step.
    QFETCH(QString, list);
    QFETCH(int, backTabs);
    Editor editor(Fixture());
    ShowActive(editor.Window);
    PickMap(editor.Window, 12);
    const SheetUi land(editor.Window, "Land");
    auto* rows = Control<QListWidget>(editor.Window, qPrintable(list));
    Click(land.PkmnCombo->lineEdit());
    QTRY_VERIFY_WITH_TIMEOUT(land.PkmnCombo->lineEdit()->hasFocus(), Slow);
    for (int i = 0; i < backTabs; ++i)
        Key("shift+Tab");
    QTRY_VERIFY_WITH_TIMEOUT(rows->hasFocus(), Slow);
    QVERIFY(land.PkmnBox->selectedItems().isEmpty());
    Key("Down");
    QTRY_COMPARE_WITH_TIMEOUT(land.PkmnBox->selectedItems(),
                              QList<QListWidgetItem*>{land.PkmnBox->item(0)}, Slow);
    QCOMPARE(land.LvlBox->selectedItems(), QList<QListWidgetItem*>{land.LvlBox->item(0)});
    QCOMPARE(land.LvlEdit->value(), int(FullSlots()[0].Level));

    const int rate = land.Block.Rate();
    QTest::keyClick(land.RateTrack, Qt::Key_Right);
    QCOMPARE(int(land.Block.Rate()), rate + 1);
    rows->setFocus();
    Key("alt+e");
    QTRY_VERIFY_WITH_TIMEOUT(Control<QMenu>(editor.Window, "Edit1")->isVisible(), Slow);
    Key("u");
    QTRY_COMPARE_WITH_TIMEOUT(int(land.Block.Rate()), rate, Slow);
}

void TestRealInput::hackEditedThroughItsOwnTable() {
    // A ROM hack whose table the game's code reads elsewhere: a row clicked, a species typed,
    // Enter and Ctrl+S write exactly its byte there, never the decoy's at the cartridge's table.
    const RomBuilder rom = hack::HackOfRed();
    Editor editor(rom, QStringLiteral("hack.gb"));
    ShowActive(editor.Window);
    QCOMPARE(Control<QLabel>(editor.Window, "GameNameLabel")->text(), "Red, tables from its code");
    PickMap(editor.Window, hack::Route1);
    const SheetUi land(editor.Window, "Land");
    Click(land.PkmnBox, land.PkmnBox->visualItemRect(land.PkmnBox->item(0)).center());
    QTRY_COMPARE_WITH_TIMEOUT(land.PkmnBox->currentRow(), 0, Slow);
    Click(land.PkmnCombo->lineEdit());
    QTRY_VERIFY_WITH_TIMEOUT(land.PkmnCombo->lineEdit()->hasFocus(), Slow);
    Key("ctrl+a");
    XdoAndWait({"type", "--delay", "20", "Mew"});
    Key("Return");
    QTRY_COMPARE_WITH_TIMEOUT(land.Block.Slot(0).Species, SpeciesIds[151], Slow);
    Key("ctrl+s");
    QByteArray expected = rom.Data();
    expected[hack::Route1Block + 2] = char(SpeciesIds[151]);
    QTRY_VERIFY_WITH_TIMEOUT(ReadFileBytes(editor.Rom) == expected, Slow);
}

void TestRealInput::sevenSlotsEditedByHand() {
    // A hack of seven slots a table: seven rows, each beside its own chance, and a click beside
    // the last chance, a species typed, Enter and Ctrl+S write exactly that slot's byte.
    const RomBuilder rom = sevenslot::SevenSlotHack();
    Editor editor(rom, QStringLiteral("hack.gb"));
    ShowActive(editor.Window);
    PickMap(editor.Window, sevenslot::Route1);
    const SheetUi water(editor.Window, "Water");
    Control<QTabWidget>(editor.Window, "TableTabs")->setCurrentWidget(water.Page);
    QCOMPARE(water.PkmnBox->count(), sevenslot::Slots);
    const QStringList percents = {"20%", "20%", "15%", "15%", "10%", "10%", "10%"};
    for (int slot = 0; slot < MaxSlots; ++slot) {
        const auto* chance =
            Control<QLabel>(editor.Window, qPrintable("WaterChance" + QString::number(slot + 1)));
        QCOMPARE(chance->isVisible(), slot < sevenslot::Slots);
        if (slot < sevenslot::Slots)
            QCOMPARE(chance->text(), percents[slot]);
    }
    const auto* last = Control<QLabel>(editor.Window, "WaterChance7");
    const QRect row = water.PkmnBox->visualItemRect(water.PkmnBox->item(6));
    const QPoint beside =
        water.PkmnBox->viewport()->mapFromGlobal(last->mapToGlobal(last->rect().center()));
    Click(water.PkmnBox->viewport(), QPoint(row.center().x(), beside.y()));
    QTRY_COMPARE_WITH_TIMEOUT(water.PkmnBox->currentRow(), 6, Slow);
    Click(water.PkmnCombo->lineEdit());
    QTRY_VERIFY_WITH_TIMEOUT(water.PkmnCombo->lineEdit()->hasFocus(), Slow);
    Key("ctrl+a");
    XdoAndWait({"type", "--delay", "20", "Mew"});
    Key("Return");
    QTRY_COMPARE_WITH_TIMEOUT(water.Block.Slot(6).Species, SpeciesIds[151], Slow);
    Key("ctrl+s");
    QByteArray expected = rom.Data();
    expected[sevenslot::Route1Water + 14] = char(SpeciesIds[151]);
    QTRY_VERIFY_WITH_TIMEOUT(ReadFileBytes(editor.Rom) == expected, Slow);
}

void TestRealInput::imageNameTypedAndCompleted() {
    // A German image: the start of its own name typed in small letters, the completion's offer
    // taken by Enter, and Ctrl+S write that species' code into the slot.
    using namespace named_release;
    const QByteArray rom = Fixture(German);
    Editor editor(rom, QStringLiteral("rot.gb"));
    ShowActive(editor.Window);
    PickMap(editor.Window, Route1);
    const SheetUi land(editor.Window, "Land");
    QCOMPARE(land.PkmnBox->item(0)->text(), QStringLiteral("Taubsi"));
    Click(land.PkmnBox, land.PkmnBox->visualItemRect(land.PkmnBox->item(0)).center());
    QTRY_COMPARE_WITH_TIMEOUT(land.PkmnBox->currentRow(), 0, Slow);
    Click(land.PkmnCombo->lineEdit());
    QTRY_VERIFY_WITH_TIMEOUT(land.PkmnCombo->lineEdit()->hasFocus(), Slow);
    Key("ctrl+a");
    XdoAndWait({"type", "--delay", "20", "pie"});
    QTRY_VERIFY_WITH_TIMEOUT(land.PkmnCombo->completer()->popup()->isVisible(), Slow);
    Key("Return");
    QTRY_COMPARE_WITH_TIMEOUT(land.Block.Slot(0).Species, SpeciesIds[Clefairy], Slow);
    QCOMPARE(land.PkmnBox->item(0)->text(), QStringLiteral("Piepi"));
    Key("ctrl+s");
    QByteArray expected = rom;
    expected[Route1Block + 2] = char(SpeciesIds[Clefairy]);
    QTRY_VERIFY_WITH_TIMEOUT(ReadFileBytes(editor.Rom) == expected, Slow);
}

QTEST_MAIN(TestRealInput)
#include "tst_real_input.moc"
