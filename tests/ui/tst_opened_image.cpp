// What the window shows of the image it opened: a refused one as refused, the game label
// within the form, the first map with a table, and the names and dialogs around them.
#include "hack_fixture.h"
#include "rod_fixture.h"
#include "window_driver.h"

#include <QComboBox>
#include <QScreen>
#include <QTabWidget>

using namespace corvessa;

namespace {

constexpr int Route1 = 12;
constexpr int Route3 = 14;
constexpr qint32 Route1Block = 0xD0DF;
constexpr qint32 Route3Block = 0xD100;

// Red laid out as the cartridge, with Route 1 and Route 3 the only maps with tables.
RomBuilder Red() {
    RomBuilder rom('R');
    rom.Pointer(Route1, Route1Block).Block(Route1Block, 25, FullSlots());
    rom.Pointer(Route3, Route3Block).Block(Route3Block, 20, FullSlots());
    return rom;
}

// Red's image with its loader's table operand changed: the header and the table at $CEEB
// still match Red, and the code reads a table at $D000 where none holds.
RomBuilder RedWithMovedOperand() {
    RomBuilder rom = Red();
    code::PutWildLoader(rom, 0xCEB8, 0xD000, 20);
    return rom;
}

// Opens fileName through File > Open's dialog, answering the boxes that come with Ok; the
// text of each.
QStringList OpenThroughDialog(TCorvessa& window, const QString& fileName, int boxes = 0) {
    ModalAnswers answers;
    answers.Dialog(fileName);
    std::vector<BoxSeen> seen(size_t(boxes) + 1);
    for (int i = 0; i < boxes; ++i)
        answers.Box(QMessageBox::Ok, &seen[size_t(i)]);
    Control<QAction>(window, "OpenAction")->trigger();
    QStringList texts;
    for (int i = 0; i < boxes; ++i)
        texts << seen[size_t(i)].Text;
    if (answers.Pending() != 0)
        texts << QStringLiteral("%1 answers left").arg(answers.Pending());
    return texts;
}

QString Title(const QWidget& window) {
    return window.windowTitle().remove(QStringLiteral("[*]"));
}

} // namespace

class TestOpenedImage : public QObject {
    Q_OBJECT
  private slots:
    void refusedImageShowsItself_data();
    void refusedImageShowsItself();
    void gameLabelKeepsToTheForm();
    void openShowsTheFirstMapWithATable();
    void reloadKeepsTheShownMap();
    void symbolFileDialogSaysWhatItOpens();
    void saveAsOpensOverTheWindow();
    void unusedMapsKeepTheirNameWithSymbols();
};

void TestOpenedImage::refusedImageShowsItself_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no table at all")
        << QByteArray(0x8000, 'T')
        << "Corvessa finds no wild encounter tables in this image: no symbol file names them, "
           "its code reads none that holds, and its header and tables match no release";
    QTest::newRow("7 slots") << hack::HackOfRed(14).Data() << "have 7 slots";
    QTest::newRow("loader's operand changed")
        << RedWithMovedOperand().Data()
        << "Corvessa finds no wild encounter tables in this image: no symbol file names them, "
           "its code reads the wild table at $D000, where no table holds";
}

// After red.gb, a refused image: its name in the title, why beside "Game:", and no map of
// the earlier image left in the drop-down or the sheets.
void TestOpenedImage::refusedImageShowsItself() {
    QFETCH(QByteArray, image);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString red = WriteRom(folder, Red(), "red.gb");
    const QString bad = WriteRom(folder, image, "refused.gb");
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(OpenThroughDialog(window, red), QStringList());
    auto* maps = Control<QComboBox>(window, "MapCombo");
    QCOMPARE(maps->currentText(), "Route 1");

    const QStringList boxes = OpenThroughDialog(window, bad, 1);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(reason), qPrintable(boxes[0]));
    QCOMPARE(Title(window), QString::fromUtf8("refused.gb \u2014 Corvessa"));
    const auto* game = Control<QLabel>(window, "GameNameLabel");
    QVERIFY2(game->toolTip().startsWith(boxes[0]), qPrintable(game->toolTip()));
    QVERIFY(!game->text().isEmpty());
    QVERIFY2(boxes[0].startsWith(game->text().chopped(1)) || game->text() == boxes[0],
             qPrintable(game->text()));
    QVERIFY(!maps->isEnabled());
    QCOMPARE(maps->currentIndex(), -1);
    QCOMPARE(maps->currentText(), QString());
    QVERIFY(!Control<QLabel>(window, "NoDataLabel")->isVisible());
    QVERIFY(!Control<QTabWidget>(window, "TableTabs")->isVisible());
    QCOMPARE(window.Document().ShownMap(), -1);

    // Opened again, red.gb shows as before.
    QCOMPARE(OpenThroughDialog(window, red), QStringList());
    QVERIFY(maps->isEnabled());
    QCOMPARE(maps->currentText(), "Route 1");
    QCOMPARE(game->text(), "Red");
    QVERIFY(Control<QTabWidget>(window, "TableTabs")->isVisible());
}

// A label too long for the form ends in "…" at the sheets' right edge; the tooltip has it
// whole, with every note of the layout.
void TestOpenedImage::gameLabelKeepsToTheForm() {
    RomBuilder rom = hack::HackOfRed();
    Editor editor(rom, "hack.gb");
    const QSize formSize = editor.Window.size();
    // A symbol file of a long name that puts the table where the code does not read it: its
    // note, and a label "Red, tables from its code".
    const QString symbols = editor.Folder.filePath("a-rather-long-name-for-a-build.sym");
    QVERIFY(WriteFileBytes(symbols, "10:5000 LoadWildData\n10:7000 WildDataPointers\n"));
    editor.Window.OpenRomFile(editor.Rom, symbols);
    const auto* game = Control<QLabel>(editor.Window, "GameNameLabel");
    const QString whole = "Red, tables from its code";
    const QStringList notes = editor.Window.Document().Rom().Layout().Notes;
    QCOMPARE(notes.size(), 1);
    // Then the note on the species names, where the image's own could not be read.
    QCOMPARE(game->toolTip().split('\n').mid(0, 2), (QStringList{whole, notes[0]}));
    QCOMPARE(editor.Window.size(), formSize);
    const auto* tabs = Control<QTabWidget>(editor.Window, "TableTabs");
    const int room = tabs->geometry().right() + 1 - game->x();
    QVERIFY2(game->geometry().right() <= tabs->geometry().right(), "past the sheets");
    if (game->fontMetrics().horizontalAdvance(whole) > room) {
        QVERIFY2(game->text().endsWith(QChar(0x2026)), qPrintable(game->text()));
        QVERIFY(whole.startsWith(game->text().chopped(1)));
    } else {
        QCOMPARE(game->text(), whole);
    }
    QVERIFY(game->fontMetrics().horizontalAdvance(game->text()) <= game->width());

    // "Red, tables from a-rather-long-name-for-a-build.sym" never fits.
    QVERIFY(WriteFileBytes(symbols, hack::HackSymbols()));
    editor.Window.OpenRomFile(editor.Rom, symbols);
    const QString named = "Red, tables from a-rather-long-name-for-a-build.sym";
    QVERIFY(game->fontMetrics().horizontalAdvance(named) > room);
    QVERIFY2(game->text().endsWith(QChar(0x2026)), qPrintable(game->text()));
    QVERIFY2(named.startsWith(game->text().chopped(1)), qPrintable(game->text()));
    QVERIFY(game->fontMetrics().horizontalAdvance(game->text()) <= game->width());
    QVERIFY(game->geometry().right() <= tabs->geometry().right());
    QCOMPARE(game->toolTip().split('\n').first(), named);
    QCOMPARE(editor.Window.size(), formSize);
}

// Open shows the first map with a table, whichever map the earlier image showed; a Super
// Rod list counts as a table.
void TestOpenedImage::openShowsTheFirstMapWithATable() {
    QTemporaryDir folder;
    RomBuilder fishing = Red();
    rods::PutRedBlueRods(fishing); // Pallet Town, map 0, fishes from a Super Rod list
    const QString red = WriteRom(folder, Red(), "red.gb");
    const QString withRods = WriteRom(folder, fishing, "rods.gb");
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(OpenThroughDialog(window, red), QStringList());
    auto* maps = Control<QComboBox>(window, "MapCombo");
    QCOMPARE(maps->currentIndex(), Route1);
    QCOMPARE(window.Document().ShownMap(), Route1);
    const SheetUi land(window, "Land");
    QCOMPARE(land.Offset->text(), "$D0DF");
    QCOMPARE(land.PkmnBox->count(), 10);
    QVERIFY(land.PkmnBox->isEnabled());

    PickMap(window, Route3);
    QCOMPARE(OpenThroughDialog(window, withRods), QStringList());
    QCOMPARE(maps->currentIndex(), 0);
    QCOMPARE(window.Document().ShownMap(), 0);
    QVERIFY(Control<QWidget>(window, "FishingTab")->isVisible());
}

void TestOpenedImage::reloadKeepsTheShownMap() {
    Editor editor(Red(), "red.gb");
    PickMap(editor.Window, Route3);
    Control<QAction>(editor.Window, "ReloadAction")->trigger();
    QCOMPARE(Control<QComboBox>(editor.Window, "MapCombo")->currentIndex(), Route3);
    QCOMPARE(editor.Window.Document().ShownMap(), Route3);
    QCOMPARE(SheetUi(editor.Window, "Land").Offset->text(), "$D100");
}

void TestOpenedImage::symbolFileDialogSaysWhatItOpens() {
    Editor editor(hack::HackOfRed(), "hack.gb");
    ModalAnswers answers;
    QString title;
    answers.Then([&title](QWidget* modal) {
        title = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Control<QAction>(editor.Window, "OpenSymbolFileAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(title, "Open Symbol File");
}

// Wherever the window stands, Save As's dialog opens centred over it.
void TestOpenedImage::saveAsOpensOverTheWindow() {
    Editor editor(Red(), "red.gb");
    const QRect screen = editor.Window.screen()->availableGeometry();
    editor.Window.move(screen.topLeft() + QPoint(200, 150));
    QTRY_COMPARE(editor.Window.pos(), screen.topLeft() + QPoint(200, 150));
    ModalAnswers answers;
    QRect dialog;
    answers.Then([&dialog](QWidget* modal) {
        dialog = modal->frameGeometry();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Control<QAction>(editor.Window, "SaveAsAction")->trigger();
    QCOMPARE(answers.Pending(), 0);
    const QPoint centre = editor.Window.frameGeometry().center();
    QVERIFY2((dialog.center() - centre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("dialog at %1,%2 %3x%4; window centred at %5,%6")
                            .arg(dialog.x())
                            .arg(dialog.y())
                            .arg(dialog.width())
                            .arg(dialog.height())
                            .arg(centre.x())
                            .arg(centre.y())));
}

// With a symbol file that names the map headers, the cartridge's unused numbers whose
// headers carry no label of their own stay "** Bad Map **", as without one.
void TestOpenedImage::unusedMapsKeepTheirNameWithSymbols() {
    RomBuilder rom = Red();
    // MapHeaderPointers at 01:4000, MapHeaderBanks at 01:5000; every map's header at
    // 12:4000 + 16 m, labelled for the maps around the unused 11.
    for (int map = 0; map < 248; ++map) {
        const int address = 0x4000 + 16 * map;
        rom.Put(0x4000 + 2 * map, quint8(address & 0xFF))
            .Put(0x4001 + 2 * map, quint8(address >> 8));
        rom.Put(0x5000 + map, 0x12);
    }
    QTemporaryDir folder;
    const QString file = WriteRom(folder, rom, "red.gb");
    QVERIFY(WriteFileBytes(folder.filePath("red.sym"),
                           "01:4000 MapHeaderPointers\n01:5000 MapHeaderBanks\n"
                           "12:40a0 SaffronCity_h\n12:40c0 Route1_h\n12:40d0 NewRoute_h\n"
                           "12:4690 SomeRoutine\n"));
    TCorvessa window;
    window.OpenRomFile(file);
    const auto* maps = Control<QComboBox>(window, "MapCombo");
    QCOMPARE(maps->itemText(10), "Saffron City");
    QCOMPARE(maps->itemText(11), "** Bad Map **");
    QCOMPARE(maps->itemText(12), "Route 1");
    QCOMPARE(maps->itemText(13), "New Route");      // a hack's own header
    QCOMPARE(maps->itemText(105), "** Bad Map **"); // a label that names no header
    QCOMPARE(maps->itemText(14), "Map 14");
}

QTEST_MAIN(TestOpenedImage)
#include "tst_opened_image.moc"
