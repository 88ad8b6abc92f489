// The one way an image's tables are written: what it refuses, what it notes, the bytes it writes.
#include "byte_changes.h"
#include "code_fixture.h"
#include "release_fixture.h"
#include "rod_fixture.h"
#include "rom_builder.h"
#include "tables/table_edits.h"

#include <QStringList>
#include <QTest>

using namespace corvessa;

Q_DECLARE_METATYPE(std::vector<EncounterEdit>)
Q_DECLARE_METATYPE(std::vector<ByteChange>)

namespace {

constexpr qint32 Shared = 0xD200;        // maps 1 and 2: land, then water
constexpr qint32 Inside = Shared + 2;    // map 3's land table starts at map 1's first species
constexpr qint32 OverEntry = 0xCF13 - 1; // map 7's land table over map 20's pointer

// A Red cartridge's header, pointer table and rods, with a block behind two maps, a table that
// starts inside it, and a table over another map's pointer.
RomBuilder Tables() {
    // In a land table the first byte is the rate, followed by a level byte and a species byte per
    // slot. Slot k's level sits at start + 1 + 2k and its species at start + 2 + 2k, so map 3's
    // rate at Shared + 2 is map 1's first species.
    RomBuilder rom = ReleaseRom(release_headers::UsRed, PointerTable::RedBlueOffset, 248);
    rods::PutRedBlueRods(rom);
    std::vector<EncounterSlot> entries = FullSlots();
    entries[9] = {150, 0x1F}; // a level above 100 and a code without a species may stay
    // Maps 1 and 2 point at one 10-slot land block; their water block lies MaxBlockSize bytes
    // after it.
    rom.Pointer(1, Shared).Pointer(2, Shared).Block(Shared, 10, entries);
    rom.Block(Shared + MaxBlockSize, 5, {{20, rods::Magikarp}});
    rom.Pointer(3, Inside).Pointer(7, OverEntry);
    return rom;
}

// A hack's layout: map 13's land table starts at Route 12's Super Rod group, count and all.
RomBuilder LandOverRods() {
    RomBuilder rom = ReleaseRom(release_headers::UsRed, PointerTable::RedBlueOffset, 248);
    rods::PutRedBlueRods(rom);
    // Map 13's pointer is rods::LakeGroup, so its rate byte is the group's count and its slots
    // overlap the group's entries.
    rom.Pointer(13, rods::LakeGroup);
    return rom;
}

// slot counts from 0 here, while messages count from 1: slot 10 is reported as "slot 11".
EncounterEdit Slot(TableKind kind, int map, int slot, quint8 level, quint8 species) {
    return {kind, map, slot, {level, species}, 0};
}

// A rate edit carries slot -1 and an empty slot value.
EncounterEdit Rate(TableKind kind, int map, quint8 rate) {
    return {kind, map, -1, {}, rate};
}

// The image of rom after the edits, and what they did.
struct Edited {
    RomImage Image;
    EditOutcome Outcome;
};

// Runs EditTables on a fresh RomImage of rom and keeps both the image and the outcome, so tests
// can compare the image's bytes with rom afterwards.
Edited Edit(const QByteArray& rom, const std::vector<EncounterEdit>& edits) {
    Edited result;
    result.Image.SetData(rom);
    result.Outcome = EditTables(result.Image, edits);
    return result;
}

} // namespace

class TestTableEdits : public QObject {
    Q_OBJECT
  private slots:
    void edits_data();
    void edits();
    void undoAndRedo_data();
    void undoAndRedo();
};

// Each row gives an image, its edits, the exact errors and notes, and the byte changes as offset,
// byte before and byte after; a row with errors expects no byte changes.
void TestTableEdits::edits_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<std::vector<EncounterEdit>>("edits");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<std::vector<ByteChange>>("bytes");
    const QByteArray rom = Tables().Data();
    const auto land = TableKind::Land;
    const auto water = TableKind::Water;
    const auto superRod = TableKind::SuperRod;
    const QString shares =
        "also changes map 2 \"Pewter City\", which shares the land table at $D200";
    const QString inside =
        "also changes map 3 \"Cerulean City\", which shares the land table at $D202";

    // Slot 1's level is at Shared + 3 and its species at Shared + 4. In the next row, slot 0's
    // species is Shared + 2, where only 0x24 changes to 0x54 because its level byte already holds
    // 3.
    QTest::newRow("a slot of a block behind two maps")
        << rom << std::vector{Slot(land, 1, 1, 9, 0x54)} << QStringList()
        << QStringList{shares, inside}
        << std::vector<ByteChange>{{Shared + 3, 3, 9}, {Shared + 4, 0xA5, 0x54}};
    // The first species is the rate of map 3's table, which starts there.
    QTest::newRow("a table that starts inside another")
        << rom << std::vector{Slot(land, 1, 0, 3, 0x54)} << QStringList()
        << QStringList{shares, inside} << std::vector<ByteChange>{{Shared + 2, 0x24, 0x54}};
    // Both maps that share the water block ask for rate 7, so the single rate byte changes once,
    // from 5 to 7, and no note names map 1 or 2 since both are edited.
    QTest::newRow("both maps of the block, alike")
        << rom << std::vector{Rate(water, 2, 7), Rate(water, 1, 7)} << QStringList()
        << QStringList{inside} << std::vector<ByteChange>{{Shared + MaxBlockSize, 5, 7}};
    // Slot 9's level is at Shared + 1 + 18 = Shared + 19. It goes from 150 to 12, while the
    // species code 0x1F, which has no species, stays in place.
    QTest::newRow("a level over an unknown code, which stays")
        << rom << std::vector{Slot(land, 2, 9, 12, 0x1F)} << QStringList()
        << QStringList{"also changes map 1 \"Viridian City\", which shares the land table at "
                       "$D200",
                       inside}
        << std::vector<ByteChange>{{Shared + 19, 150, 12}};
    // Map -1 marks a rod table rather than a map's table; the level of the Old Rod's first entry
    // is one byte past rods::RedBlueUs.OldRod.
    QTest::newRow("the Old Rod") << rom
                                 << std::vector{Slot(TableKind::OldRod, -1, 0, 9, rods::Magikarp)}
                                 << QStringList() << QStringList()
                                 << std::vector<ByteChange>{{rods::RedBlueUs.OldRod + 1, 5, 9}};
    // The level of the first Super Rod entry for map 8 lies 3 bytes into rods::SeaGroup; the notes
    // name the three other maps that fish from that list.
    QTest::newRow("a Super Rod list of four maps")
        << rom << std::vector{Slot(superRod, 8, 1, 16, rods::Staryu)} << QStringList()
        << QStringList{"also changes map 31 \"Route 20\", which shares the Super Rod list at "
                       "$E980",
                       "also changes map 32 \"Route 21\", which shares the Super Rod list at "
                       "$E980",
                       "also changes map 160 \"Seafoam Islands (3)\", which shares the Super Rod "
                       "list at $E980"}
        << std::vector<ByteChange>{{rods::SeaGroup + 3, 15, 16}};
    // Map 7's table starts at 0xCF12, so its first species byte is 0xCF14, inside map 20's
    // pointer. The level 0xDD equals the byte already at 0xCF13, so only the species byte changes.
    QTest::newRow("another map's pointer")
        << rom << std::vector{Slot(land, 7, 0, 0xDD, 0x54)} << QStringList()
        << QStringList{"also changes map 20 \"Route 9\", whose pointer the changes overwrite"}
        << std::vector<ByteChange>{{OverEntry + 2, 0x50, 0x54}};

    // A refused row expects no notes and no byte changes.
    const auto refused = [&](const char* name, const QByteArray& image,
                             std::vector<EncounterEdit> edits, const QStringList& errors) {
        QTest::newRow(name) << image << edits << errors << QStringList()
                            << std::vector<ByteChange>();
    };
    // Both slot errors are reported together: index 10 of a 10-slot table is slot 11, and the Good
    // Rod has only 2 entries.
    refused("a slot past the table's", rom,
            {Slot(land, 1, 10, 5, 0x24), Slot(TableKind::GoodRod, -1, 2, 5, 0x24)},
            {"map 1, land, slot 11: no such slot; the table has 10",
             "Good Rod, slot 3: no such slot; the table has 2"});
    refused("a table the map lacks", rom,
            {Rate(land, 4, 9), Slot(superRod, 12, 0, 5, rods::Magikarp)},
            {"map 4, land: the map has no land table",
             "map 12, Super Rod: the map fishes from no Super Rod list"});
    // Map 250 is a valid number that lies past the end marker at map 248, while 255 is outside the
    // range 0 to 254.
    refused("maps past the table's end", rom, {Rate(land, 250, 9), Rate(water, 255, 9)},
            {"map 250: lies past the end of the pointer table (its end marker is map 248), so "
             "it has no tables to change",
             "map 255: not a map number from 0 to 254"});
    refused("a rod's rate", rom, {Rate(TableKind::OldRod, -1, 9)},
            {"Old Rod: a rod table has no rate"});
    // The valid water rate edit is refused too, because a single error stops everything from being
    // written.
    refused("a rate of 0, beside a good edit", rom, {Rate(water, 1, 9), Rate(land, 1, 0)},
            {"map 1, land: the changes would make this table disappear; the presence of a "
             "table never changes"});
    refused("a code without a species, a level above 100", rom,
            {Slot(land, 1, 0, 3, 0x1F), Slot(superRod, 0, 0, 101, rods::Magikarp)},
            {"map 1, land, slot 1, species: 31 is not a species code of the species table",
             "map 0, Super Rod, slot 1, level: 101 is not a level from 0 to 100"});
    // Maps 1 and 2 share one block, so different levels, 5 and 6, for its first slot can't both
    // hold.
    refused("the maps of a block disagree", rom,
            {Slot(land, 1, 0, 5, 0x24), Slot(land, 2, 0, 6, 0x24)},
            {"maps 1 and 2: their land tables share the block at $D200 but ask for different "
             "contents"});
    // Map 1's first species byte is map 3's rate byte at $D202, so asking for 0x54 there and a
    // rate of 0x55 conflict.
    refused("tables at different starts disagree", rom,
            {Slot(land, 1, 0, 3, 0x54), Rate(land, 3, 0x55)},
            {"maps 1 and 3: the land table of one and the land table of the other share the "
             "bytes from $D202 but ask for different contents"});
    refused("the maps of a Super Rod list disagree", rom,
            {Slot(superRod, 31, 0, 20, rods::Tentacool), Slot(superRod, 8, 0, 21, rods::Tentacool)},
            {"maps 31 and 8: they share the Super Rod list at $E980 but ask for different "
             "entries"});
    const QByteArray overRods = LandOverRods().Data();
    // Edits to map 13's land table are refused whether they touch a slot or the rate byte, because
    // the table overlaps the rod tables.
    refused("a land table over a Super Rod list", overRods, {Slot(land, 13, 0, 40, rods::Psyduck)},
            {"map 13, land: its table at $E9A0 shares bytes with the rod tables, so it cannot "
             "change"});
    refused("its rate over the list's count", overRods, {Rate(land, 13, 5)},
            {"map 13, land: its table at $E9A0 shares bytes with the rod tables, so it cannot "
             "change"});
    // Map 23's first Super Rod entry sits at $E9A1, inside map 13's land table, so it is refused
    // from the rod side as well.
    refused("a rod entry inside a land table", overRods, {Slot(superRod, 23, 0, 40, rods::Psyduck)},
            {"the rod entry at $E9A1 lies in the land table of map 13, so it cannot change"});
    // Map 9's first species is the high byte of the end marker, at map 100.
    RomBuilder ending = Tables();
    // With the end marker moved to map 100, map 9's table starts at offset + 199. Slot 1's level
    // and species then land on bytes 200 and 201, the end marker's entry.
    code::EndRedTableAt(ending, 100);
    ending.Pointer(9, PointerTable::RedBlueOffset + 2 * 100 - 1);
    refused("the pointer table's end", ending.Data(), {Slot(land, 9, 0, 0xFF, 0x54)},
            {"The changes would move the end of the pointer table from map 100 to map 248"});
}

// Each edit gets its answer, and nothing is written unless every one is taken.
void TestTableEdits::edits() {
    // Written() must be true exactly when no error is reported; after a refusal the image must
    // equal rom byte for byte.
    QFETCH(QByteArray, rom);
    QFETCH(std::vector<EncounterEdit>, edits);
    auto [image, outcome] = Edit(rom, edits);
    QFETCH(QStringList, errors);
    QCOMPARE(outcome.Errors, errors);
    QFETCH(QStringList, notes);
    QCOMPARE(outcome.Notes, notes);
    QFETCH(std::vector<ByteChange>, bytes);
    QCOMPARE(outcome.Written(), errors.isEmpty());
    if (errors.isEmpty()) {
        QCOMPARE(outcome.Bytes, bytes);
        QCOMPARE(image.Data(), WithChanges(rom, bytes));
    } else {
        QCOMPARE(image.Data(), rom);
    }
}

// Every edit in these rows must succeed. In the second row the 0xE405-byte image holds a 9-slot
// land block of 1 + 18 = 19 bytes at 0xE400, which ends at 0xE413, past the image's end.
void TestTableEdits::undoAndRedo_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<std::vector<EncounterEdit>>("edits");
    QTest::newRow("slots, a rate and a rod")
        << Tables().Data()
        << std::vector{Slot(TableKind::Land, 1, 4, 40, 0x05), Rate(TableKind::Water, 1, 200),
                       Slot(TableKind::GoodRod, -1, 1, 30, rods::Psyduck)};
    // The block runs past the image's end: writing it grows the image, undoing shrinks it.
    QTest::newRow("a block past the end")
        << RomBuilder('R', 0xE405).Pointer(0, 0xE400).Block(0xE400, 9).Data()
        << std::vector{Rate(TableKind::Land, 0, 8)};
}

// A step's bytes undo and redo it exactly.
void TestTableEdits::undoAndRedo() {
    QFETCH(QByteArray, rom);
    QFETCH(std::vector<EncounterEdit>, edits);
    auto [image, outcome] = Edit(rom, edits);
    QVERIFY2(outcome.Written(), qPrintable(outcome.Errors.join('\n')));
    const QByteArray edited = image.Data();
    QVERIFY(edited != rom);
    QCOMPARE(edited, WithChanges(rom, outcome.Bytes));
    // PutBefore writes each change's byte before and PutAfter its byte after; undoing and then
    // redoing must restore each image exactly, its length included.
    PutBefore(image, outcome.Bytes);
    QCOMPARE(image.Data(), rom);
    PutAfter(image, outcome.Bytes);
    QCOMPARE(image.Data(), edited);
}

QTEST_APPLESS_MAIN(TestTableEdits)
#include "tst_table_edits.moc"
