/*
 * Tests how LocateTables decides where an image's wild encounter pointer table, rod data and base
 * stats lie, choosing among a symbol file, the loader code SearchCode finds and the release's own
 * offsets. Many cases start from HackOfRed, a US Red image whose table at the cartridge's offset
 * still holds while its loader reads a 200-map table in bank 0x10, so a test can tell which source
 * won. The checks cover refusals (a wrong slot count, two disagreeing loaders, no table at all),
 * the notes written when a symbol file and the code disagree, the bounds WildTableHolds puts on a
 * table, and the order in which FirstThatHolds tries each way.
 */
#include "code_fixture.h"
#include "layout/code_search.h"
#include "layout/image_layout.h"
#include "layout/release.h"
#include "layout/symbol_file.h"
#include "layout/table_order.h"
#include "release_fixture.h"
#include "rod_fixture.h"

#include <QTest>

using namespace corvessa;
using namespace release_headers;

namespace {

// A hack's layout: the loader in bank 0x10, its table and blocks in the same bank.
constexpr qint32 HackLoader = 0x41000;
// The table sits 0x200 past the loader, inside bank 0x10: 0x41200 / 0x4000 = 0x10.
constexpr qint32 HackTable = 0x41200;
// A second place in the same bank, left empty unless a test puts a 30-map table there, so a symbol
// file can name a table the code does not read.
constexpr qint32 OtherTable = 0x41600;
// The image ends at 0x48000, the end of bank 0x11, so both the bank 0x10 tables and the 0x45200
// table of contradictingMatchesUseNothing fit.
constexpr qint32 HackSize = 0x48000;

// A table of maps entries, each pointing at one empty block right after it, then 0xFFFF.
void PutTable(RomBuilder& rom, qint32 table, int maps) {
    // The block starts after the maps entries and the two-byte end marker. For table 0x41200 and
    // 200 maps, that is 0x41200 + 2 × 201 = 0x41392.
    const qint32 block = table + 2 * (maps + 1);
    // Every entry holds this same pointer, low byte first, so all maps share the one block.
    const int pointer = code::AddressOf(block);
    for (int map = 0; map < maps; ++map)
        rom.Put(table + 2 * map, quint8(pointer & 0xFF))
            .Put(table + 2 * map + 1, quint8(pointer >> 8));
    // The 0xFFFF end marker goes at index maps, which makes the table hold exactly maps entries.
    rom.Put(table + 2 * maps, 0xFF).Put(table + 2 * maps + 1, 0xFF);
}

// A US Red header with a table that holds at the cartridge's offset, the decoy, and the
// game's loader reading another table in bank 0x10.
RomBuilder HackOfRed(int slotBytes = 20) {
    // The cartridge's own 248-map table stays at the release's offset, so this image offers a
    // table that holds both there and through the code.
    RomBuilder rom = ReleaseRom(UsRed, PointerTable::RedBlueOffset, 248, HackSize);
    PutTable(rom, HackTable, 200);
    // slotBytes is the loader's copy length: 20 bytes gives the 10 slots that are accepted, and 14
    // gives 7 (see sevenSlotsAreRefused).
    code::PutWildLoader(rom, HackLoader, HackTable, slotBytes);
    return rom;
}

} // namespace

// These declarations let the data rows below carry release pointers and TableSource values through
// QTest columns.
Q_DECLARE_METATYPE(const corvessa::Release*)
Q_DECLARE_METATYPE(corvessa::TableSource)

class TestImageLayout : public QObject {
    Q_OBJECT
  private slots:
    void codeWinsOverTheCartridgeOffset();
    void symbolFile_data();
    void symbolFile();
    void sevenSlotsAreRefused();
    void contradictingMatchesUseNothing();
    void sameTableTwiceIsOneTable();
    void waterCopyJumpedOver();
    void oldRodBesideTheGoodRod();
    void eachReleaseFoundAtItsOwnOffsets_data();
    void eachReleaseFoundAtItsOwnOffsets();
    void releaseOffsetsWithoutCode();
    void nothingHolds();
    void tableChecks_data();
    void tableChecks();
    void tablesFromSymbols();
    void rodsFromSymbolsOverTheCode();
    void waysTriedInOrder_data();
    void waysTriedInOrder();
};

// With no symbol file, the code's table wins over the cartridge's offset even though both hold.
void TestImageLayout::codeWinsOverTheCartridgeOffset() {
    const ImageLayout layout = LocateTables(HackOfRed().Data());
    QVERIFY(layout.Refusal.isEmpty());
    QCOMPARE(layout.WildTable.Offset, std::optional<qint32>(HackTable));
    QCOMPARE(layout.WildTable.Source, TableSource::FromCode);
    QCOMPARE(layout.WildBank, 0x10);
    QCOMPARE(layout.MapCount, 200);
    // The bank 0x10 found from the code maps window addresses to the file: 0x5234 goes to 0x10 ×
    // 0x4000 + (0x5234 − 0x4000) = 0x41234.
    QCOMPARE(layout.DataOffset(0x4000 + 0x1234), 0x40000 + 0x1234);
    QCOMPARE(LayoutLabel(layout, QStringLiteral("Red")),
             QStringLiteral("Red, tables from its code"));
}

// Each row gives a symbol line, the table offset and source expected, the map count read there,
// the one note expected (or none) and the label.
void TestImageLayout::symbolFile_data() {
    QTest::addColumn<QByteArray>("sym");
    QTest::addColumn<qint32>("table");
    QTest::addColumn<TableSource>("source");
    QTest::addColumn<int>("maps");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("label");
    // Bank 0x10 at 0x5200 is 0x40000 + 0x1200 = 0x41200, the table the code reads, so no note is
    // written.
    QTest::newRow("agrees with the code")
        << QByteArray("10:5200 WildDataPointers\n") << HackTable << TableSource::FromSymbols << 200
        << QString() << "Red, tables from hack.sym";
    // 0x5600 in bank 0x10 is 0x41600, where symbolFile puts a 30-map table; the symbol file wins
    // over the code, with a note.
    QTest::newRow("contradicts the code, and is used")
        << QByteArray("10:5600 WildDataPointers\n") << OtherTable << TableSource::FromSymbols << 30
        << "hack.sym puts WildDataPointers at $41600; the image's code reads it at $41200"
        << "Red, tables from hack.sym";
    // Bank 3 at 0x4EEB is 0xC000 + 0xEEB = 0xCEEB, the cartridge's 248-map table; the label stays
    // plain "Red" although the source is the symbol file.
    QTest::newRow("names the cartridge's table")
        << QByteArray("03:4eeb WildDataPointers\n") << qint32(0xCEEB) << TableSource::FromSymbols
        << 248 << "hack.sym puts WildDataPointers at $CEEB; the image's code reads it at $41200"
        << "Red";
    // 0x41400 lies in the empty space after HackTable's block, so that place fails the table check
    // and the code's table is used, with a note saying so.
    QTest::newRow("names no table: the code's is used")
        << QByteArray("10:5400 WildDataPointers\n") << HackTable << TableSource::FromCode << 200
        << "hack.sym puts WildDataPointers at $41400, where no such table holds; the image's "
           "code reads it at $41200"
        << "Red, tables from its code";
    // A symbol file without WildDataPointers changes nothing and adds no note.
    QTest::newRow("names nothing of ours")
        << QByteArray("10:5400 SomethingElse\n") << HackTable << TableSource::FromCode << 200
        << QString() << "Red, tables from its code";
}

void TestImageLayout::symbolFile() {
    QFETCH(QByteArray, sym);
    QFETCH(qint32, table);
    QFETCH(TableSource, source);
    QFETCH(int, maps);
    QFETCH(QString, note);
    QFETCH(QString, label);
    RomBuilder rom = HackOfRed();
    // Puts the table that the "contradicts the code" row names; the other rows never point there.
    PutTable(rom, OtherTable, 30);
    const SymbolFile symbols = SymbolFile::Parse(sym);
    const ImageLayout layout = LocateTables(rom.Data(), &symbols, QStringLiteral("hack.sym"));
    QCOMPARE(layout.WildTable.Offset, std::optional<qint32>(table));
    QCOMPARE(layout.WildTable.Source, source);
    QCOMPARE(layout.MapCount, maps);
    // Notes is compared whole, so any extra note fails the row.
    QCOMPARE(layout.Notes, note.isEmpty() ? QStringList() : QStringList{note});
    QCOMPARE(LayoutLabel(layout, QStringLiteral("Red")), label);
}

// A loader that copies 14 bytes reads 7 slots, and the refusal stands even though the cartridge's
// table holds and a symbol file names the code's table.
void TestImageLayout::sevenSlotsAreRefused() {
    const QByteArray image = HackOfRed(14).Data();
    const QString message = QStringLiteral(
        "The wild tables of this image have 7 slots; Corvessa edits tables of 10 slots only");
    QCOMPARE(SearchCode(image).Wild.Problem, message);
    // Neither the cartridge's offset, which holds, nor a symbol file reads them as 10 slots.
    const SymbolFile symbols = SymbolFile::Parse("10:5200 WildDataPointers\n");
    // The cast gives the braced list a single element type; nullptr alone would not deduce to
    // const SymbolFile*.
    for (const SymbolFile* sym : {static_cast<const SymbolFile*>(nullptr), &symbols}) {
        const ImageLayout layout = LocateTables(image, sym, QStringLiteral("hack.sym"));
        QVERIFY(!layout.Usable());
        QCOMPARE(layout.Refusal, message);
    }
}

// A second loader at 0x45000 reads a 100-map table at 0x45200, so the code points at two tables
// that both hold.
void TestImageLayout::contradictingMatchesUseNothing() {
    RomBuilder rom = HackOfRed();
    PutTable(rom, 0x45200, 100);
    code::PutWildLoader(rom, 0x45000, 0x45200);
    const ImageLayout layout = LocateTables(rom.Data());
    QVERIFY(!layout.Usable());
    QCOMPARE(layout.Refusal, QStringLiteral("The image's code reads the wild pointer table from 2 "
                                            "different places ($41200, $45200); none is used"));
    // A symbol file settles it.
    const SymbolFile symbols = SymbolFile::Parse("11:5200 WildDataPointers\n");
    // Bank 0x11 at 0x5200 is 0x44000 + 0x1200 = 0x45200, one of the two places the code reads, and
    // naming it clears the refusal.
    const ImageLayout settled = LocateTables(rom.Data(), &symbols, QStringLiteral("hack.sym"));
    QCOMPARE(settled.WildTable.Offset, std::optional<qint32>(0x45200));
    QVERIFY(settled.Refusal.isEmpty());
}

// A second loader that reads the same table counts as a second match but raises no conflict.
void TestImageLayout::sameTableTwiceIsOneTable() {
    RomBuilder rom = HackOfRed();
    code::PutWildLoader(rom, HackLoader + 0x100, HackTable);
    const CodeTables code = SearchCode(rom.Data());
    QCOMPARE(code.Wild.Matches, 2);
    QCOMPARE(code.Wild.Offset, std::optional<qint32>(HackTable));
}

// A hack that jumps over the water copy instead of returning, and calls something after it.
void TestImageLayout::waterCopyJumpedOver() {
    // The eight bytes at 41 past the loader start, per the comment above, the water copy jumped
    // over; the search must still find the table and read 10 slots.
    RomBuilder rom = HackOfRed();
    code::PutBytes(rom, HackLoader + 41, {0x28, 0x06, 0x11, 0x88, 0xD8, 0x01, 20, 0x00});
    QCOMPARE(SearchCode(rom.Data()).Wild.Offset, std::optional<qint32>(HackTable));
    // The byte at 47 is the seventh of those bytes, the 20; making it 18 leads the search to 9
    // slots, two bytes a slot, which it refuses.
    code::PutBytes(rom, HackLoader + 47, {18});
    QCOMPARE(SearchCode(rom.Data()).Wild.Problem,
             QStringLiteral("The wild tables of this image have 9 slots; Corvessa edits tables "
                            "of 10 slots only"));
}

// Code shaped like the Old Rod's elsewhere, jumping somewhere else, is not the Old Rod.
void TestImageLayout::oldRodBesideTheGoodRod() {
    // A 64 KiB image with the Red and Blue rod data, the rod code at the cartridge's Old Rod
    // offset, and a decoy at 0xF000.
    RomBuilder rom('R', 0x10000);
    rods::PutRedBlueRods(rom);
    code::PutRodCode(rom, rods::RedBlueUs.OldRod);
    code::PutSuperRodGroupsCode(rom, rods::RedBlueUs.SuperRod);
    // The decoy is taken to be shaped like the Old Rod's code; with the Good Rod's code present
    // only the real Old Rod matches.
    code::PutBytes(rom, 0xF000,
                   {0xCD, 0xDB, 0x62, 0xDA, 0x22, 0x6F, 0x01, 0x81, 0x10, 0x3E, 0x01, 0x18, 0x10});
    const CodeTables found = SearchCode(rom.Data());
    QCOMPARE(found.OldRod.Matches, 1);
    QCOMPARE(found.OldRod.Offset, std::optional<qint32>(rods::RedBlueUs.OldRod));
    // Without the Good Rod's code to tell them apart, the two disagree and neither is used.
    code::PutBytes(rom, rods::RedBlueUs.OldRod + 6 + 9, {0x00});
    // The write above zeroes one byte 15 past the Old Rod offset; per the comment above, the Good
    // Rod's code no longer tells the two apart, so both count as matches and both rods stay unset.
    const CodeTables alone = SearchCode(rom.Data());
    QVERIFY(!alone.GoodRod.Offset);
    QVERIFY(!alone.OldRod.Offset);
    QCOMPARE(alone.OldRod.Matches, 2);
    QVERIFY(alone.OldRod.Problem.contains(QLatin1String("none is used")));
}

void TestImageLayout::eachReleaseFoundAtItsOwnOffsets_data() {
    QTest::addColumn<const Release*>("row");
    // Each release is one row, named by its name, carrying a pointer into the list Releases()
    // returns.
    for (const Release& row : Releases())
        QTest::newRow(row.Name.data()) << &row;
}

// The code search finds exactly each cartridge's own offsets, with every routine where the
// cartridge has it: the loader right before its table, the rods' code before the Old Rod's
// entry, ReadSuperRodData before its data and GetMonHeader in the home bank.
void TestImageLayout::eachReleaseFoundAtItsOwnOffsets() {
    // The ROM is 1 MiB, with the release's header and its table at the release's own
    // WildDataPointers offset, holding WildEndMap maps.
    QFETCH(const Release*, row);
    const bool yellow = row->Game == QLatin1String("Yellow");
    const FixtureHeader header{row->Header.Title, row->Header.Maker, row->Header.CartridgeType,
                               row->Header.Destination, row->Header.Version};
    RomBuilder rom = ReleaseRom(header, row->Labels.WildDataPointers, row->WildEndMap, 0x100000);
    code::PutWildLoader(rom, row->Labels.LoadWildData, row->Labels.WildDataPointers);
    // Releases marked Family get no rod code or rod data and are later expected to have no rods.
    if (!row->Family) {
        code::PutRodCode(rom, row->Rods.OldRod);
        if (row->Rods.Layout == SuperRodLayout::Groups) {
            rods::PutRedBlueRods(rom, row->Rods);
            code::PutSuperRodGroupsCode(rom, row->Rods.SuperRod);
        } else {
            rods::PutYellowRods(rom, row->Rods);
            code::PutSuperRodRecordsCode(rom, row->Rods.SuperRod);
        }
    }
    code::PutBaseStats(rom, row->Labels.BaseStats, row->Labels.MewBaseStats);
    code::PutGetMonHeader(rom, code::GetMonHeaderAt, row->Labels.BaseStats,
                          row->Labels.MewBaseStats, yellow);

    const CodeTables found = SearchCode(rom.Data());
    QCOMPARE(found.Wild.Offset, std::optional<qint32>(row->Labels.WildDataPointers));
    // Each release's table is expected in bank 3.
    QCOMPARE(found.WildBank, 3);
    QCOMPARE(found.BaseStats.Offset, std::optional<qint32>(row->Labels.BaseStats));
    QCOMPARE(found.MewStats.Offset, row->Labels.MewBaseStats
                                        ? std::optional<qint32>(row->Labels.MewBaseStats)
                                        : std::nullopt);

    const ImageLayout layout = LocateTables(rom.Data());
    QCOMPARE(layout.WildTable.Offset, std::optional<qint32>(row->Labels.WildDataPointers));
    QCOMPARE(layout.WildTable.Source, TableSource::FromCode);
    QCOMPARE(layout.MapCount, row->WildEndMap);
    QCOMPARE(layout.BaseStats.Source, TableSource::FromCode);
    // With a separate Mew entry the main base stats table holds 150 entries, otherwise 151.
    QCOMPARE(layout.BaseStatsEntries(), row->Labels.MewBaseStats ? 150 : 151);
    // When every table comes from the code at the release's own offsets, the label is just the
    // release's name.
    QCOMPARE(LayoutLabel(layout, QStringLiteral("?")), QString(row->Name));
    if (row->Family) {
        QVERIFY(!layout.Rods());
        return;
    }
    QCOMPARE(found.OldRod.Offset, std::optional<qint32>(row->Rods.OldRod));
    QCOMPARE(found.GoodRod.Offset, std::optional<qint32>(row->Rods.GoodRod));
    QCOMPARE(found.SuperRod.Offset, std::optional<qint32>(row->Rods.SuperRod));
    QCOMPARE(found.SuperRodForm, row->Rods.Layout);
    QVERIFY(layout.Rods());
    QCOMPARE(layout.Rods()->OldRod, row->Rods.OldRod);
    QCOMPARE(layout.Rods()->GoodRod, row->Rods.GoodRod);
    QCOMPARE(layout.Rods()->SuperRod, row->Rods.SuperRod);
    QCOMPARE(layout.Rods()->Layout, row->Rods.Layout);
    QCOMPARE(layout.SuperRod.Source, TableSource::FromCode);
}

// A 256 KiB Red image with tables only at the release's offsets and no code to find, so every
// table falls back to the release.
void TestImageLayout::releaseOffsetsWithoutCode() {
    RomBuilder rom = ReleaseRom(UsRed, PointerTable::RedBlueOffset, 248, 0x40000);
    rods::PutRedBlueRods(rom);
    code::PutBaseStats(rom, 0x383DE, 0x425B);
    const ImageLayout layout = LocateTables(rom.Data());
    QCOMPARE(layout.WildTable.Offset, std::optional<qint32>(PointerTable::RedBlueOffset));
    QCOMPARE(layout.WildTable.Source, TableSource::FromRelease);
    // The release's table at RedBlueOffset lies in bank 3.
    QCOMPARE(layout.WildBank, 3);
    QCOMPARE(layout.MapCount, 248);
    QVERIFY(layout.Rods());
    QCOMPARE(layout.Rods()->SuperRod, rods::RedBlueUs.SuperRod);
    QCOMPARE(layout.OldRod.Source, TableSource::FromRelease);
    QCOMPARE(layout.BaseStats.Offset, std::optional<qint32>(0x383DE));
    QCOMPARE(layout.MewStats.Offset, std::optional<qint32>(0x425B));
    // A release source adds nothing to the label.
    QCOMPARE(LayoutLabel(layout, QStringLiteral("Red")), QStringLiteral("Red"));
}

void TestImageLayout::nothingHolds() {
    // A hack's header, its table moved and no code to find it by.
    RomBuilder rom = ReleaseRom(UsRed, PointerTable::RedBlueOffset, 248, HackSize);
    // Zeroing the end marker's low byte at index 248 leaves the cartridge's offset without its end
    // there, and there is no loader code either.
    rom.Put(PointerTable::RedBlueOffset + 2 * 248, 0x00);
    const ImageLayout layout = LocateTables(rom.Data());
    QVERIFY(!layout.Usable());
    QVERIFY(layout.Refusal.startsWith(QLatin1String("Corvessa finds no wild encounter tables")));
    QVERIFY(!layout.Rods());
    QVERIFY(!layout.BaseStats.Found());
    // The label still names the header's release even though the layout is refused.
    QCOMPARE(LayoutLabel(layout, QStringLiteral("Red")), QStringLiteral("Red"));
}

// Each row overwrites one entry of HackTable's 200-map table and gives the map count
// WildTableHolds should return.
void TestImageLayout::tableChecks_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("maps"); // 0: refused
    // An end marker at index 0 gives an empty table, which counts as refused.
    QTest::newRow("end at the first entry") << 0 << 0xFFFF << 0;
    QTest::newRow("end at index 1") << 1 << 0xFFFF << 1;
    // Pointers must lie in the 0x4000 to 0x7FFF window: 0x3FFF and 0x8000 fail, 0x4000 and 0x7FFF
    // hold.
    QTest::newRow("pointer under the window") << 5 << 0x3FFF << 0;
    QTest::newRow("pointer over the window") << 5 << 0x8000 << 0;
    QTest::newRow("lowest pointer") << 5 << 0x4000 << 200;
    QTest::newRow("highest pointer") << 199 << 0x7FFF << 200;
    // Overwriting the end at 200 with 0x5000 leaves entries 200 to 259 all pointers, so no end is
    // found and the table is refused.
    QTest::newRow("no end up to 254") << 200 << 0x5000 << 0;
}

void TestImageLayout::tableChecks() {
    QFETCH(int, index);
    QFETCH(int, entry);
    QFETCH(int, maps);
    RomBuilder rom = HackOfRed();
    // Past the table's end, every entry a pointer: the end lies at 200 or nowhere.
    for (int map = 201; map < 260; ++map)
        rom.Put(HackTable + 2 * map, 0x00).Put(HackTable + 2 * map + 1, 0x50);
    // The entry is written low byte first, as PutTable does.
    rom.Put(HackTable + 2 * index, quint8(entry & 0xFF))
        .Put(HackTable + 2 * index + 1, quint8(entry >> 8));
    const std::optional<int> held = WildTableHolds(rom.Data(), HackTable);
    QCOMPARE(held, maps ? std::optional<int>(maps) : std::nullopt);
    const ImageLayout layout = LocateTables(rom.Data());
    QCOMPARE(layout.Usable(), maps != 0);
    QCOMPARE(layout.WildTable.Offset, maps ? std::optional<qint32>(HackTable) : std::nullopt);
    QCOMPARE(layout.MapCount, maps);
    // Offsets where not even one two-byte entry lies inside the image, such as the last byte or a
    // negative value, are refused.
    QVERIFY(WildTableHolds(rom.Data(), HackSize - 1) == std::nullopt);
    QVERIFY(WildTableHolds(rom.Data(), -2) == std::nullopt);
}

void TestImageLayout::tablesFromSymbols() {
    // A hack that moved its rods and base stats, with no code the search knows.
    RomBuilder rom = HackOfRed();
    // ItemUseOldRod at 03:544C is 0xD44C, 7 bytes before this Old Rod offset, as with the
    // cartridge's $E24C and $E253.
    const RodOffsets moved{0xD453, 0xD47F, 0xDB19, SuperRodLayout::Groups};
    rods::PutRedBlueRods(rom, moved);
    code::PutBaseStats(rom, 0x44000, 0x43000);
    // BaseStats at 11:4000 is 0x44000, and MewBaseStats at 10:7000 is 0x40000 + 0x3000 = 0x43000.
    const SymbolFile symbols = SymbolFile::Parse("03:544c ItemUseOldRod\n03:547f GoodRodMons\n"
                                                 "03:5b19 SuperRodData\n11:4000 BaseStats\n"
                                                 "10:7000 MewBaseStats\n");
    const ImageLayout layout = LocateTables(rom.Data(), &symbols, QStringLiteral("hack.sym"));
    QVERIFY(layout.Rods());
    QCOMPARE(layout.Rods()->OldRod, moved.OldRod);
    QCOMPARE(layout.Rods()->SuperRod, moved.SuperRod);
    QCOMPARE(layout.SuperRod.Source, TableSource::FromSymbols);
    QCOMPARE(layout.BaseStats.Offset, std::optional<qint32>(0x44000));
    QCOMPARE(layout.MewStats.Offset, std::optional<qint32>(0x43000));
    QCOMPARE(layout.BaseStats.Source, TableSource::FromSymbols);
    // Without the symbol file they are absent: the cartridge's offsets hold nothing.
    const ImageLayout bare = LocateTables(rom.Data());
    // Neither the code nor the release offsets give rods or base stats here, so only the symbol
    // file finds them.
    QVERIFY(!bare.Rods());
    QVERIFY(!bare.BaseStats.Found());
}

// The rods a symbol file names are used over those the code reads, with a note for each.
void TestImageLayout::rodsFromSymbolsOverTheCode() {
    // The image holds both the cartridge's rod data with its code and the moved rod data, so each
    // source finds a set.
    RomBuilder rom = HackOfRed();
    rods::PutRedBlueRods(rom);
    code::PutRodCode(rom, rods::RedBlueUs.OldRod);
    code::PutSuperRodGroupsCode(rom, rods::RedBlueUs.SuperRod);
    const RodOffsets moved{0xD453, 0xD47F, 0xDB19, SuperRodLayout::Groups};
    rods::PutRedBlueRods(rom, moved);
    // Without symbols the code's rods are used, not the moved ones.
    QCOMPARE(LocateTables(rom.Data()).Rods()->GoodRod, rods::RedBlueUs.GoodRod);
    const SymbolFile symbols =
        SymbolFile::Parse("03:544c ItemUseOldRod\n03:547f GoodRodMons\n03:5b19 SuperRodData\n");
    const ImageLayout layout = LocateTables(rom.Data(), &symbols, QStringLiteral("hack.sym"));
    QVERIFY(layout.Rods());
    QCOMPARE(layout.Rods()->OldRod, moved.OldRod);
    QCOMPARE(layout.Rods()->GoodRod, moved.GoodRod);
    QCOMPARE(layout.OldRod.Source, TableSource::FromSymbols);
    QCOMPARE(
        layout.Notes,
        QStringList({"hack.sym puts ItemUseOldRod at $D44C; the image's code reads it at $E24C",
                     "hack.sym puts GoodRodMons at $D47F; the image's code reads it at $E27F",
                     "hack.sym puts SuperRodData at $DB19; the image's code reads it at "
                     "$E919"}));
}

// Ways are named by letter: s(ymbols), c(ode), r(elease). The first given one that holds is the
// table's; each given one tried before it is a miss, with its source and its check's reason; none
// after it is tried.
void TestImageLayout::waysTriedInOrder_data() {
    // given lists the ways offered, holding the letters whose check passes, tried the letters
    // checked in order, and misses the reasons joined as the test joins them.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("holding");
    QTest::addColumn<QString>("found"); // the source's name; empty for none
    QTest::addColumn<QString>("tried");
    QTest::addColumn<QString>("misses");
    // Formatted, each string would stand on a line of its own.
    // clang-format off
    QTest::newRow("symbols first") << "scr" << "scr" << "symbols" << "s" << "";
    QTest::newRow("code over the release") << "scr" << "cr" << "code" << "sc" << "symbols: s";
    QTest::newRow("the release last")
        << "scr" << "r" << "release" << "scr" << "symbols: s, code: c";
    // Without s, the symbols slot is empty and is skipped though it would hold.
    QTest::newRow("a way not given is not tried") << "cr" << "sr" << "release" << "cr" << "code: c";
    QTest::newRow("none holds")
        << "scr" << "" << "" << "scr" << "symbols: s, code: c, release: r";
    // With nothing given, nothing is tried and no source is found.
    QTest::newRow("none given") << "" << "scr" << "" << "" << "";
    // clang-format on
}

void TestImageLayout::waysTriedInOrder() {
    QFETCH(QString, given);
    QFETCH(QString, holding);
    QFETCH(QString, found);
    QFETCH(QString, tried);
    QFETCH(QString, misses);
    // Turns a letter into a way only when the row offers it; an absent way is passed as nullopt.
    const auto way = [&](char letter) {
        return given.contains(QLatin1Char(letter)) ? std::optional<char>(letter) : std::nullopt;
    };
    QString calls;
    // The ways go in the order symbols, code, release; the check records each letter it is called
    // with.
    const TableSearch search = FirstThatHolds(
        TableWays<char>{way('s'), way('c'), way('r')}, [&](char at, TableSource from) -> Verdict {
            calls += QLatin1Char(at);
            // The check holds only if the letter is in holding and the source passed with that way
            // starts with the same letter, so a way reported under the wrong source fails; the
            // reason is the letter itself.
            return {holding.contains(QLatin1Char(at)) &&
                        SourceName(from).startsWith(QLatin1Char(at)),
                    QString(QLatin1Char(at))};
        });
    QCOMPARE(calls, tried);
    QCOMPARE(search.Source ? SourceName(*search.Source) : QString(), found);
    QStringList whys;
    for (const Miss& miss : search.Misses)
        whys.append(SourceName(miss.Source) + QStringLiteral(": ") + miss.Why);
    // Each miss shows as its source's name and the reason, comma-joined in the order tried.
    QCOMPARE(whys.join(QStringLiteral(", ")), misses);
}

// A GUI-less test main: these tests need no GUI application.
QTEST_GUILESS_MAIN(TestImageLayout)
#include "tst_image_layout.moc"
