/*
 * Checks how a RomImage tells which release it holds, and how that choice steers map reads and
 * writes. Each row builds an image with ReleaseRom from a fixture header and a pointer table at a
 * release's offset. It then checks DetectedRelease, GameName and GameLabel, and reads maps through
 * a fresh MapState. When the header or the table fails its check, the game name comes from the
 * title letter and the layout is unusable, so no map data is read or written. The last test checks
 * the Releases list itself.
 */
#include "layout/release.h"
#include "release_fixture.h"
#include "rom/rom_image.h"
#include "tables/map_state.h"
#include "tables/table_edits.h"

#include <QTest>

using namespace corvessa;
using namespace release_headers;

namespace {

constexpr quint8 Route1 = 12;
constexpr qint32 Route1Block = 0xD300; // beyond every release's table

// Ten slots, level then species, for the route's land block.
std::vector<EncounterSlot> Route1Slots() {
    return {{3, 0x24}, {3, 0xA5}, {3, 0xA5}, {2, 0xA5}, {2, 0x24},
            {3, 0x24}, {3, 0x24}, {4, 0xA5}, {4, 0x24}, {5, 0x24}};
}

// Reads one map into a new MapState, so no earlier read carries over.
MapState ReadMap(const RomImage& image, quint8 map) {
    MapState state;
    state.ReadMapBlocks(image, map);
    return state;
}

} // namespace

class TestRelease : public QObject {
    Q_OBJECT
  private slots:
    void identified_data();
    void identified();
    void failedCheckFallsBackToTheTitleLetter_data();
    void failedCheckFallsBackToTheTitleLetter();
    void japaneseRedIgnoresTheUsTable();
    void unknownImageAfterARelease_data();
    void unknownImageAfterARelease();
    void familyKeepsWhatItsMembersShare();
};

void TestRelease::identified_data() {
    QTest::addColumn<FixtureHeader>("header");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("endMap");
    // Red, Green and Blue rows end their table at map 248, Yellow rows at 249.
    QTest::newRow("Red, US") << UsRed << "Red"
                             << "Red" << 0xCEEB << 248;
    QTest::newRow("Blue, US") << UsBlue << "Blue"
                              << "Blue" << 0xCEEB << 248;
    QTest::newRow("Red, Europe") << EuropeRed << "Red (Europe)"
                                 << "Red" << 0xCEEB << 248;
    QTest::newRow("Blue, Europe") << EuropeBlue << "Blue (Europe)"
                                  << "Blue" << 0xCEEB << 248;
    // Japanese Red, Green and Blue tables start at $CF61; the US and European ones at $CEEB.
    QTest::newRow("Red, Japan") << JapanRed << "Red (Japan)"
                                << "Red" << 0xCF61 << 248;
    QTest::newRow("Red, Japan 1.1") << JapanRed11 << "Red (Japan 1.1)"
                                    << "Red" << 0xCF61 << 248;
    QTest::newRow("Green, Japan") << JapanGreen << "Green (Japan)"
                                  << "Green" << 0xCF61 << 248;
    QTest::newRow("Green, Japan 1.1") << JapanGreen11 << "Green (Japan 1.1)"
                                      << "Green" << 0xCF61 << 248;
    QTest::newRow("Blue, Japan") << JapanBlue << "Blue (Japan)"
                                 << "Blue" << 0xCF61 << 248;
    QTest::newRow("Yellow, US") << UsYellow << "Yellow"
                                << "Yellow" << 0xCB95 << 249;
    QTest::newRow("Yellow, French") << FrenchYellow << "Yellow (French)"
                                    << "Yellow" << 0xCB95 << 249;
    // Japanese Yellow's table starts at $CB91, then at $CB88 from 1.1 on.
    QTest::newRow("Yellow, Japan") << JapanYellow << "Yellow (Japan)"
                                   << "Yellow" << 0xCB91 << 249;
    QTest::newRow("Yellow, Japan 1.1") << JapanYellow11 << "Yellow (Japan 1.1)"
                                       << "Yellow" << 0xCB88 << 249;
    QTest::newRow("Yellow, Japan 1.2") << JapanYellow12 << "Yellow (Japan 1.2)"
                                       << "Yellow" << 0xCB88 << 249;
    QTest::newRow("Yellow, Japan 1.3") << JapanYellow13 << "Yellow (Japan 1.3)"
                                       << "Yellow" << 0xCB88 << 249;
}

// Each release is told by its header, and every map reads through its own table, from the
// lowest pointer to the highest, up to the end entry.
void TestRelease::identified() {
    QFETCH(FixtureHeader, header);
    QFETCH(QString, label);
    QFETCH(QString, game);
    QFETCH(int, table);
    QFETCH(int, endMap);
    RomBuilder rom = ReleaseRom(header, table, endMap);
    // Blocks at $C000 and $FFEA are the lowest and highest offsets a table pointer can reach; map
    // 12's block lies beyond every table.
    rom.Pointer(0, 0xC000, table)
        .Block(0xC000, 7, FullSlots())
        .Pointer(Route1, Route1Block, table)
        .Block(Route1Block, 25, Route1Slots())
        .Pointer(quint8(endMap - 1), 0xFFEA, table)
        .Block(0xFFEA, 0)
        .Block(0xFFEB, 3, {{10, 0x85}});
    const RomImage image = rom.Image();

    QVERIFY(image.DetectedRelease());
    QCOMPARE(QString(image.DetectedRelease()->Name), label);
    QCOMPARE(GameLabel(image), label);
    QCOMPARE(image.GameName(), game);
    QCOMPARE(ReadMap(image, 0).DataOffset, 0xC000);
    const MapState route1 = ReadMap(image, Route1);
    QCOMPARE(route1.DataOffset, Route1Block);
    QCOMPARE(route1.LandData.Slot(9), (EncounterSlot{5, 0x24}));
    // The last map has land rate 0 at $FFEA, so its data offset is the water block at $FFEB.
    const MapState last = ReadMap(image, quint8(endMap - 1));
    QVERIFY(!last.LandPresent());
    QCOMPARE(last.DataOffset, 0xFFEB);
    QCOMPARE(last.WaterData.Rate(), quint8(3));
}

void TestRelease::failedCheckFallsBackToTheTitleLetter_data() {
    QTest::addColumn<FixtureHeader>("header");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("endMap");
    QTest::addColumn<int>("brokenMap"); // -1: the table is whole
    QTest::addColumn<int>("pointer");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("readAt");
    // A map whose entry in the table read at lies outside the release's own table.
    QTest::addColumn<int>("probe");
    // Images are 0x10000 bytes, except for the row that cuts one short.
    constexpr qsizetype Full = 0x10000;
    // A zero pointer over the entry at map 248 leaves the table without its end entry.
    QTest::newRow("no end entry") << JapanRed << 0xCF61 << 248 << 248 << 0x0000 << Full << "Red"
                                  << 0xCEEB << 12;
    // Yellow 1.1's end entry belongs at map 249; $FFFF written at 248 puts it one map early.
    QTest::newRow("end entry one map early")
        << JapanYellow11 << 0xCB88 << 249 << 248 << 0xFFFF << Full << "Yellow" << 0xCB95 << 250;
    QTest::newRow("pointer below 0x4000")
        << JapanBlue << 0xCF61 << 248 << 0 << 0x3FFF << Full << "Blue" << 0xCEEB << 12;
    QTest::newRow("pointer above 0x7FFF")
        << JapanYellow << 0xCB91 << 249 << 248 << 0x8000 << Full << "Yellow" << 0xCB95 << 250;
    // The image stops one byte into the end entry at $CF61 + 2 × 248.
    QTest::newRow("image ends inside the end entry")
        << JapanRed11 << 0xCF61 << 248 << -1 << 0 << qsizetype(0xCF61 + 2 * 248 + 1) << "Red"
        << 0xCEEB << 12;
    // Even a US header fails once one entry in its table is broken.
    QTest::newRow("US header, table broken")
        << UsYellow << 0xCB95 << 249 << 5 << 0x0000 << Full << "Yellow" << 0xCB95 << 250;
    // Version 0x04 matches no known Yellow release, so the header check fails.
    QTest::newRow("unknown mask ROM version")
        << FixtureHeader{"POKEMON YELLOW", {}, 0x13, 0x00, 0x04} << 0xCB88 << 249 << -1 << 0 << Full
        << "Yellow" << 0xCB95 << 250;
    QTest::newRow("unknown cartridge type")
        << FixtureHeader{"POKEMON RED", {}, 0x1A, 0x01, 0x00} << 0xCEEB << 248 << -1 << 0 << Full
        << "Red" << 0xCEEB << 12;
    QTest::newRow("French title without its maker code")
        << FixtureHeader{"POKEMON YEL", "APSE", 0x1B, 0x01, 0x00} << 0xCB95 << 249 << -1 << 0
        << Full << "Yellow" << 0xCB95 << 250;
}

// An image that fails the header or the table's check matches no release: the game comes from
// the title letter, and no table is read or written, wherever the game's table would lie.
void TestRelease::failedCheckFallsBackToTheTitleLetter() {
    QFETCH(FixtureHeader, header);
    QFETCH(int, table);
    QFETCH(int, endMap);
    QFETCH(int, brokenMap);
    QFETCH(int, pointer);
    QFETCH(qsizetype, size);
    QFETCH(QString, game);
    QFETCH(int, readAt);
    QFETCH(int, probe);
    RomBuilder rom = ReleaseRom(header, table, endMap, size);
    // A brokenMap of -1 leaves the table as built.
    if (brokenMap >= 0)
        rom.Put(table + 2 * brokenMap, quint8(pointer))
            .Put(table + 2 * brokenMap + 1, quint8(pointer >> 8));
    // The probe's block lies through the table the game name would suggest, with rate 9, so any
    // read that fell back to that table would find it.
    rom.Pointer(quint8(probe), 0xDF00, readAt).Block(0xDF00, 9);
    const RomImage image = rom.Image();

    QVERIFY(!image.DetectedRelease());
    QCOMPARE(image.GameName(), game);
    QCOMPARE(GameLabel(image), game);
    const MapState state = ReadMap(image, quint8(probe));
    QVERIFY(!image.Layout().Usable());
    // Both pointer bytes stay zero: the probe's entry is read from no table.
    QCOMPARE(state.PointerBytes, (std::array<quint8, 2>{0x00, 0x00}));
    QCOMPARE(state.DataOffset, 0);
}

// The US table's offset holds other bytes in a Japanese Red; a read and a commit go through
// the Japanese table only.
void TestRelease::japaneseRedIgnoresTheUsTable() {
    constexpr qint32 UsRoute1Block = 0xD400;
    RomBuilder rom = ReleaseRom(JapanRed, 0xCF61, 248);
    // Map 12's US entry at $CEEB + 24 = $CF03 lies below the Japanese table at $CF61, so both
    // pointers can be written side by side.
    rom.Pointer(Route1, Route1Block, 0xCF61)
        .Block(Route1Block, 25, Route1Slots())
        .Pointer(Route1, UsRoute1Block, PointerTable::RedBlueOffset)
        .Block(UsRoute1Block, 99, FullSlots());
    RomImage image = rom.Image();
    QCOMPARE(image.GameName(), QString("Red"));

    const MapState route1 = ReadMap(image, Route1);
    QCOMPARE(route1.DataOffset, Route1Block);
    QCOMPARE(route1.LandData.Rate(), quint8(25));
    // Editing slot 0 must change only the two bytes after the rate byte at $D300.
    const EncounterEdit edit{TableKind::Land, Route1, 0, {50, 0x15}, 0};
    QCOMPARE(EditTables(image, std::span(&edit, 1)).Errors, QStringList());
    QByteArray expected = rom.Data();
    expected[Route1Block + 1] = char(50);
    expected[Route1Block + 2] = char(0x15);
    QCOMPARE(image.Data(), expected);
}

void TestRelease::unknownImageAfterARelease_data() {
    QTest::addColumn<FixtureHeader>("header");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("endMap");
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("readAt");
    QTest::newRow("after Green") << JapanGreen << 0xCF61 << 248 << "Green" << 0xCEEB;
    QTest::newRow("after Yellow 1.1") << JapanYellow11 << 0xCB88 << 249 << "Yellow" << 0xCB95;
}

// An unknown title letter keeps the earlier game, but not the earlier release's table: the
// image has none.
void TestRelease::unknownImageAfterARelease() {
    QFETCH(FixtureHeader, header);
    QFETCH(int, table);
    QFETCH(int, endMap);
    QFETCH(QString, game);
    QFETCH(int, readAt);
    RomImage image;
    // The first image is a known release, so a release and its table are detected.
    image.SetData(ReleaseRom(header, table, endMap).Data());
    QVERIFY(image.DetectedRelease());

    // The second image has title letter 'T' and a map 12 pointer at the offset the earlier game
    // reads.
    image.SetData(RomBuilder('T').Pointer(Route1, 0xDF00, readAt).Block(0xDF00, 9).Data());
    QVERIFY(!image.DetectedRelease());
    QCOMPARE(image.GameName(), game);
    QCOMPARE(GameLabel(image), game);
    QVERIFY(!image.Layout().Usable());
    // DataOffset 0 shows map 12 was not read through the earlier release's table.
    QCOMPARE(ReadMap(image, Route1).DataOffset, 0);
}

// A family stands for releases its header cannot tell apart: an offset on which its members
// differ is none of its own, so nothing is read there on a guess.
void TestRelease::familyKeepsWhatItsMembersShare() {
    // Finds a release by name in Releases(), or null when none has it.
    const auto row = [](const char* name) {
        for (const Release& release : Releases()) {
            if (release.Name == QLatin1String(name))
                return &release;
        }
        return static_cast<const Release*>(nullptr);
    };
    const Release* family = row("Red (Europe)");
    const Release* german = row("Red (German)");
    const Release* french = row("Red (French)");
    QVERIFY(family && german && french);
    QVERIFY(family->Family);
    // The family keeps an offset its members share.
    QCOMPARE(family->Labels.MonsterNames, german->Labels.MonsterNames);
    QCOMPARE(family->Labels.MapHeaderPointers, german->Labels.MapHeaderPointers);
    QVERIFY(german->Labels.PokedexOrder != french->Labels.PokedexOrder);
    // Where members differ, as German and French PokedexOrder do, the family holds 0.
    QCOMPARE(family->Labels.PokedexOrder, 0);
    QCOMPARE(family->Labels.ItemUseOldRod, 0);
    // Each member's rods lie past its own fishing code.
    QCOMPARE(german->Rods.OldRod, german->Labels.ItemUseOldRod + 7);
    // Good and Super Rod data lie at the member's own labels.
    QCOMPARE(german->Rods.GoodRod, german->Labels.GoodRodMons);
    QCOMPARE(german->Rods.SuperRod, german->Labels.SuperRodData);
}

QTEST_GUILESS_MAIN(TestRelease)
#include "tst_release.moc"
