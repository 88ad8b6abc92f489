// The window on each kind of release: its label, and every read and write through its table.
#include "release_fixture.h"
#include "species/species_table.h"
#include "window_driver.h"

#include <QGroupBox>

using namespace corvessa;
using namespace release_headers;

namespace {

constexpr int Route1 = 12;
constexpr qint32 Route1Block = 0xD300;
constexpr qint32 UsTableBlock = 0xD400; // where the US table's entry for Route 1 leads

// An image of a release with Route 1 in its own table, and other bytes where the US table lies.
RomBuilder Fixture(const FixtureHeader& header, qint32 table, int endMap) {
    RomBuilder rom = ReleaseRom(header, table, endMap);
    if (table != PointerTable::RedBlueOffset)
        rom.Pointer(Route1, UsTableBlock, PointerTable::RedBlueOffset)
            .Block(UsTableBlock, 99, FullSlots());
    rom.Pointer(Route1, Route1Block, table)
        .Block(Route1Block, 25, {{3, 0x24}, {3, 0xA5}})
        .Block(Route1Block + 21, 5, {{20, 0x85}});
    return rom;
}

} // namespace

class TestReleases : public QObject {
    Q_OBJECT
  private slots:
    void openShowsTheRelease_data();
    void openShowsTheRelease();
    void editGoesThroughTheReleaseTable();
};

void TestReleases::openShowsTheRelease_data() {
    QTest::addColumn<FixtureHeader>("header");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("endMap");
    QTest::addColumn<QString>("label");
    QTest::newRow("Red, US") << UsRed << 0xCEEB << 248 << "Red";
    QTest::newRow("Yellow, US") << UsYellow << 0xCB95 << 249 << "Yellow";
    QTest::newRow("Blue, Europe") << EuropeBlue << 0xCEEB << 248 << "Blue (Europe)";
    QTest::newRow("Green, Japan 1.1") << JapanGreen11 << 0xCF61 << 248 << "Green (Japan 1.1)";
    QTest::newRow("Yellow, Japan 1.1") << JapanYellow11 << 0xCB88 << 249 << "Yellow (Japan 1.1)";
    QTest::newRow("Yellow, French") << FrenchYellow << 0xCB95 << 249 << "Yellow (French)";
}

// File > Open shows the release in full beside "Game:", and Route 1 comes from its table.
void TestReleases::openShowsTheRelease() {
    QFETCH(FixtureHeader, header);
    QFETCH(int, table);
    QFETCH(int, endMap);
    QFETCH(QString, label);
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, Fixture(header, table, endMap));
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalAnswers answers;
    answers.Dialog(rom);
    Control<QAction>(window, "OpenAction")->trigger();
    QCOMPARE(answers.Pending(), 0);

    const auto* game = Control<QLabel>(window, "GameNameLabel");
    QCOMPARE(game->text(), label);
    QVERIFY(game->width() >= game->sizeHint().width());
    const auto* box = Control<QGroupBox>(window, "WildEncountersGroup");
    QVERIFY(game->geometry().right() < box->contentsRect().right());

    PickMap(window, Route1);
    const SheetUi land(window, "Land");
    const SheetUi water(window, "Water");
    QCOMPARE(land.Offset->text(), "$D300");
    QCOMPARE(land.Rows(land.PkmnBox).mid(0, 2), (QStringList{"Pidgey", "Rattata"}));
    QCOMPARE(water.Rows(water.PkmnBox).first(), "Magikarp");
}

// Replace and Save on a Japanese Red write into its own Route 1, never where the US table
// would lead.
void TestReleases::editGoesThroughTheReleaseTable() {
    const RomBuilder rom = Fixture(JapanRed, 0xCF61, 248);
    Editor editor(rom);
    QCOMPARE(Control<QLabel>(editor.Window, "GameNameLabel")->text(), "Red (Japan)");
    PickMap(editor.Window, Route1);
    const SheetUi land(editor.Window, "Land");
    ClickRow(land.PkmnBox, 0);
    TypeSpecies(land.PkmnCombo, "Mew");
    TypeLevel(land.LvlEdit, 100);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    editor.Window.SaveChosen();

    QByteArray expected = rom.Data();
    expected[Route1Block + 1] = char(100);
    expected[Route1Block + 2] = char(SpeciesIds[151]);
    QCOMPARE(ReadFileBytes(editor.Rom), expected);
}

QTEST_MAIN(TestReleases)
#include "tst_releases.moc"
