/*
 * Checks MapState, which reads one map's encounter data from an image through the game's pointer
 * table, together with the write-back through EditTables. ReadMapBlocks picks the pointer table by
 * the game, turns the map's two pointer bytes into an offset, then fills the land block, the water
 * block after it and any fishing list. Each call clears what an earlier map left. EditTables
 * writes edits back to the same offsets in the RomImage, so most tests compare the image's bytes
 * with the builder's after a commit.
 */
#include "rod_fixture.h"
#include "rom/rom_image.h"
#include "rom_builder.h"
#include "tables/image_tables.h"
#include "tables/map_state.h"
#include "tables/table_edits.h"

#include <QTest>

using namespace corvessa;

class TestMapState : public QObject {
    Q_OBJECT
  private slots:
    void offsetTexts_data();
    void offsetTexts();
    void presence_data();
    void presence();
    void tableByGame_data();
    void tableByGame();
    void realRoute1();
    void readAndCommitWithoutEditChangesNothing();
    void shortBlockIsClearedAndGrowsTheImageOnCommit();
    void pointerPastTheEnd();
    void noBytesFromThePreviousMap();
    void fishingListWithoutBlocks();
};

// Pointer bytes give the offset $8000 + high × $100 + low: $DD and $50 give $D0DD. With a land
// rate the water block starts 21 bytes on ($D0F2), without one a single byte on ($D0DE).
void TestMapState::offsetTexts_data() {
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("landRate");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("waterText");
    QTest::newRow("D0DD, land present") << 0xDD << 0x50 << 5 << "D0DD"
                                        << "$D0F2";
    QTest::newRow("D0DD, land absent") << 0xDD << 0x50 << 0 << "D0DD"
                                       << "$D0DE";
    QTest::newRow("lowest") << 0x00 << 0x40 << 0 << "C000"
                            << "$C001";
    // The highest pointer gives $FFFF, so the water text goes past four digits: $FFFF + 21 =
    // $10014.
    QTest::newRow("highest, land present") << 0xFF << 0x7F << 5 << "FFFF"
                                           << "$10014";
    QTest::newRow("highest, land absent") << 0xFF << 0x7F << 0 << "FFFF"
                                          << "$10000";
}

void TestMapState::offsetTexts() {
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, landRate);
    QFETCH(QString, hex);
    QFETCH(QString, waterText);
    const qint32 off = 0x8000 + high * 0x100 + low;
    // The image is 0x18100 bytes, so every offset in the rows lies inside it.
    RomBuilder rom('R', 0x18100);
    // Map 3's entry is two bytes, low byte first, at 2 × 3 past the Red/Blue table's start.
    rom.Put(PointerTable::RedBlueOffset + 2 * 3, quint8(low));
    rom.Put(PointerTable::RedBlueOffset + 2 * 3 + 1, quint8(high));
    rom.Put(off, quint8(landRate));
    MapState state;
    state.ReadMapBlocks(rom.Image(), 3);
    QCOMPARE(state.OffsetHex, hex);
    QCOMPARE(state.MapOffset(), off);
    QCOMPARE(state.LandOffsetText(), "$" + hex);
    QCOMPARE(state.WaterOffsetText(), waterText);
}

void TestMapState::presence_data() {
    QTest::addColumn<int>("landRate");
    QTest::addColumn<int>("waterRate");
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("waterOffset");
    // With no land rate, the water block and DataOffset move to off + 1. With neither block
    // DataOffset is 0, yet WaterOffset still names off + 1.
    const int off = 0xD200;
    QTest::newRow("both") << 25 << 5 << off << off + 21;
    QTest::newRow("land only") << 25 << 0 << off << off + 21;
    QTest::newRow("water only") << 0 << 5 << off + 1 << off + 1;
    QTest::newRow("neither") << 0 << 0 << 0 << off + 1;
}

// Each present block is read, and committed, exactly where it lies; absent rate bytes stay.
void TestMapState::presence() {
    QFETCH(int, landRate);
    QFETCH(int, waterRate);
    QFETCH(int, dataOffset);
    QFETCH(int, waterOffset);
    const int off = 0xD200;
    RomBuilder rom;
    rom.Pointer(7, off);
    if (landRate)
        rom.Block(off, quint8(landRate), FullSlots());
    // The water block always goes in, at 21 bytes past off when land is present or one byte past
    // otherwise, as each row gives.
    rom.Block(waterOffset, quint8(waterRate), {{20, 0x18}, {25, 0x9B}});
    RomImage image = rom.Image();

    MapState state;
    state.ReadMapBlocks(image, 7);
    QCOMPARE(state.LandPresent(), landRate != 0);
    QCOMPARE(state.WaterPresent(), waterRate != 0);
    QCOMPARE(state.DataOffset, dataOffset);
    QCOMPARE(state.WaterOffset, waterOffset);
    if (landRate)
        QCOMPARE(state.LandData.Slot(9), (EncounterSlot{8, 0x54}));
    if (waterRate)
        QCOMPARE(state.WaterData.Slot(1), (EncounterSlot{25, 0x9B}));

    // Mark every slot (level and species alike) so that the write shows where each block lands.
    std::vector<EncounterEdit> edits;
    // The loop stops at once for an absent block, so edits are made only for present ones.
    for (int i = 0; i < MaxSlots && landRate; ++i)
        edits.push_back({TableKind::Land, 7, i, {0x24, 0x24}, 0});
    for (int i = 0; i < MaxSlots && waterRate; ++i)
        edits.push_back({TableKind::Water, 7, i, {0x47, 0x47}, 0});
    QCOMPARE(EditTables(image, edits).Errors, QStringList());
    // Only the 20 slot bytes after each rate byte may change; the rate bytes stay as built.
    QByteArray expected = rom.Data();
    if (landRate)
        expected.replace(off + 1, 20, QByteArray(20, '\x24'));
    if (waterRate)
        expected.replace(waterOffset + 1, 20, QByteArray(20, '\x47'));
    QCOMPARE(image.Data(), expected);
}

void TestMapState::tableByGame_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("read"); // false: no table lies there
    // Entries lie two bytes apart from the table start: Yellow's map 248 is at $CB95 + 2 × 248 =
    // $CD85.
    QTest::newRow("Yellow, map 0") << 'Y' << 0 << 0xCB95 << true;
    QTest::newRow("Yellow, its last map") << 'Y' << 248 << 0xCD85 << true;
    // Map 254 lies past the table's last map, so its pointer is not read even though bytes are
    // there.
    QTest::newRow("Yellow, map 254") << 'Y' << 254 << 0xCD91 << false;
    QTest::newRow("Red, map 0") << 'R' << 0 << 0xCEEB << true;
    QTest::newRow("Blue, its last map") << 'B' << 247 << 0xD0D9 << true;
    QTest::newRow("Blue, map 254") << 'B' << 254 << 0xD0E7 << false;
    // $CF03 is Red/Blue's entry for map 12 ($CEEB + 24), yet an unknown game letter reads no table
    // at all.
    QTest::newRow("unknown game, map 12") << 'x' << 12 << 0xCF03 << false;
}

void TestMapState::tableByGame() {
    QFETCH(char, letter);
    QFETCH(int, map);
    QFETCH(int, entry);
    QFETCH(bool, read);
    // The two tables overlap nowhere, so a wrong choice reads another pointer. Past a table's
    // end, or in an image with none, nothing is read.
    RomBuilder rom(letter);
    // Pointer bytes $00, $60 give $6000, read as offset $E000, where a land block with rate 9
    // lies.
    rom.Put(entry, 0x00).Put(entry + 1, 0x60).Block(0xE000, 9, {{12, 0x24}});
    MapState state;
    state.ReadMapBlocks(rom.Image(), quint8(map));
    QCOMPARE(state.DataOffset, read ? 0xE000 : 0);
    QCOMPARE(state.LandData.Rate(), quint8(read ? 9 : 0));
}

void TestMapState::realRoute1() {
    RomBuilder rom('R', 0x100000);
    // Map 12's entry at $CEEB + 24 holds $50DF, which is offset $D0DF.
    rom.Put(0xCEEB + 24, 0xDF).Put(0xCEEB + 25, 0x50);
    rom.Block(0xD0DF, 25, {{3, 0x24}, {3, 0xA5}});
    MapState state;
    state.ReadMapBlocks(rom.Image(), 12);
    QCOMPARE(state.PointerBytes[0], quint8(0xDF));
    QCOMPARE(state.PointerBytes[1], quint8(0x50));
    QCOMPARE(state.DataOffset, 0xD0DF);
    QCOMPARE(state.LandData.Rate(), quint8(25));
    QCOMPARE(state.LandData.Slot(0), (EncounterSlot{3, 0x24}));
    QCOMPARE(state.LandData.Slot(1), (EncounterSlot{3, 0xA5}));
    QVERIFY(!state.WaterPresent());
}

void TestMapState::readAndCommitWithoutEditChangesNothing() {
    // Each map's tables overlap its neighbours'; the end marker at map 248 stays.
    constexpr int EndMap = 248;
    RomBuilder rom;
    // Pointers only 3 bytes apart make each map's blocks overlap the next maps', so a write for
    // one map can change bytes another map reads.
    for (int map = 0; map < EndMap; ++map)
        rom.Pointer(quint8(map), 0xD100 + 3 * map);
    for (int i = 0xD100; i < 0xE000; ++i)
        rom.Put(i, quint8(i * 7));
    RomImage image = rom.Image();
    // Every table, through each map that reads it, edited to what it holds; twice.
    const ImageTables tables = ReadImageTables(image);
    QCOMPARE(tables.EndMap, EndMap);
    std::vector<EncounterEdit> edits;
    for (int map = 0; map < tables.EndMap; ++map) {
        const MapState& state = tables.Maps[size_t(map)];
        if (state.LandPresent())
            AppendTableEdits(TableKind::Land, map, state.LandData, edits);
        if (state.WaterPresent())
            AppendTableEdits(TableKind::Water, map, state.WaterData, edits);
    }
    // A second pass shows the first left nothing that differs from the edits.
    for (int twice = 0; twice < 2; ++twice) {
        const EditOutcome outcome = EditTables(image, edits);
        QCOMPARE(outcome.Errors, QStringList());
        // No bytes are reported as written, since each edit matches what is already there.
        QVERIFY(outcome.Bytes.empty());
    }
    QCOMPARE(image.Data(), rom.Data());
}

void TestMapState::shortBlockIsClearedAndGrowsTheImageOnCommit() {
    const int size = 0xE00A;
    RomBuilder rom('R', size);
    rom.Pointer(1, 0xE400).Block(0xE400, 30, FullSlots());
    // Map 2's block starts 5 bytes before the end; its rate byte and two slots fill those 5 bytes,
    // and the rest lies past the image.
    rom.Pointer(2, size - 5).Block(size - 5, 12, {{4, 0x99}, {6, 0x09}});
    RomImage image = rom.Image();
    MapState state;
    // Map 1 is read first with every slot filled, so the zero slots after map 2 show nothing
    // carries over.
    state.ReadMapBlocks(image, 1);
    state.ReadMapBlocks(image, 2);
    QVERIFY(state.LandPresent());
    QCOMPARE(state.LandData.Slot(1), (EncounterSlot{6, 0x09}));
    for (int i = 2; i < MaxSlots; ++i)
        QCOMPARE(state.LandData.Slot(i), (EncounterSlot{}));
    QVERIFY(!state.WaterPresent());
    // The table is written whole, with the zeros read past the image's end.
    const EncounterEdit edit{TableKind::Land, 2, -1, {}, 13};
    QCOMPARE(EditTables(image, std::span(&edit, 1)).Errors, QStringList());
    // The 21-byte block runs from $E005 to $E01A, 16 bytes past the old end at $E00A.
    QCOMPARE(image.Length(), size + 16);
    QCOMPARE(image.Data().left(size), rom.Put(size - 5, 13).Data());
    QCOMPARE(image.Data().right(16), QByteArray(16, '\0'));
}

void TestMapState::pointerPastTheEnd() {
    RomBuilder rom('R', 0xE000);
    // $F000 lies past the 0xE000-byte image, so neither block is read, though the offset texts are
    // still given.
    rom.Pointer(4, 0xF000);
    RomImage image = rom.Image();
    MapState state;
    state.ReadMapBlocks(image, 4);
    QVERIFY(!state.LandPresent());
    QVERIFY(!state.WaterPresent());
    QCOMPARE(state.DataOffset, 0);
    QCOMPARE(state.LandOffsetText(), QString("$F000"));
    QCOMPARE(state.WaterOffsetText(), QString("$F001"));
    const EncounterEdit edit{TableKind::Land, 4, -1, {}, 9};
    // An edit to an absent block fails with a message and leaves every byte alone.
    QCOMPARE(EditTables(image, std::span(&edit, 1)).Errors,
             QStringList{"map 4, land: the map has no land table"});
    QCOMPARE(image.Data(), rom.Data());
}

void TestMapState::noBytesFromThePreviousMap() {
    // Then an image that ends inside its pointer table, which has no table: nothing of the
    // map read before stays, the pointer bytes included.
    RomBuilder whole('R');
    whole.Pointer(0, 0xC000).Block(0xC000, 10, FullSlots());
    MapState state;
    state.ReadMapBlocks(whole.Image(), 0);
    QVERIFY(state.LandPresent());
    // The image ends one byte into map 10's entry at +20, so its high byte is missing.
    RomBuilder cut('R', PointerTable::RedBlueOffset + 2 * 10 + 1);
    // A nonzero low byte makes any byte kept from it show in PointerBytes[0].
    cut.Put(PointerTable::RedBlueOffset + 20, 0x44);
    state.ReadMapBlocks(cut.Image(), 10);
    QCOMPARE(state.PointerBytes[0], quint8(0x00));
    QCOMPARE(state.PointerBytes[1], quint8(0x00));
    QCOMPARE(state.OffsetHex, QString());
    QCOMPARE(state.LandData, EncounterBlock{});
    QCOMPARE(state.WaterData, EncounterBlock{});
}

// Pallet Town has no block but a Super Rod list: it is read, and written all the same.
void TestMapState::fishingListWithoutBlocks() {
    RomBuilder rom;
    rods::PutRedBlueRods(rom);
    RomImage image = rom.Image();
    MapState state;
    state.ReadMapBlocks(image, 0);
    QCOMPARE(state.DataOffset, 0);
    QVERIFY(state.FishingPresent());
    QCOMPARE(state.FishingData.Offset, rods::TownGroup);
    // Map 1 reads the same fishing list, so the edit through map 0 shows there too.
    QCOMPARE(state.FishingShared, QList<int>{1});
    const EncounterEdit edit{TableKind::SuperRod, 0, 0, {9, rods::Poliwag}, 0};
    QCOMPARE(EditTables(image, std::span(&edit, 1)).Errors, QStringList());
    QByteArray expected = rom.Data();
    // The first slot sits one byte past TownGroup, level then species.
    expected[rods::TownGroup + 1] = 9;
    expected[rods::TownGroup + 2] = char(rods::Poliwag);
    QCOMPARE(image.Data(), expected);

    state.ReadMapBlocks(image, 1);
    QCOMPARE(state.FishingData.Slots[0], (EncounterSlot{9, rods::Poliwag}));
    // Map 12 has no fishing list, and reading it clears the list kept from map 1.
    state.ReadMapBlocks(image, 12);
    QVERIFY(!state.FishingPresent());
    QVERIFY(state.FishingShared.isEmpty());
}

QTEST_APPLESS_MAIN(TestMapState)
#include "tst_map_state.moc"
