/*
 * Tests how the image layout finds the evolution table and how ReadEvolutions decodes and checks
 * it. Images carry the Red/Blue table as a decoy at the release offset. Some also carry a hack's
 * table in bank 0x11, reader routines planted by evo::PutReader, or a symbol file that ImageOf
 * parses. The tests check which source wins: the release offset, the code's reads or the symbol
 * file. They also check what happens when sources disagree or no table holds, and the exact
 * problem text that ReadEvolutions throws as CoreError. Machop's level, 28 in the cartridge lines
 * and 20 in HackLines, shows which table was read.
 */
#include "core_error.h"
#include "evolution_fixture.h"
#include "layout/image_layout.h"
#include "layout/symbol_file.h"
#include "rom/rom_image.h"

#include <QTest>
#include <memory>

using namespace corvessa;
using evo::Reader;

namespace {

// 18 banks of 0x4000, enough to hold bank 0x11, which is 0x44000 to 0x47FFF.
constexpr qint32 Size = 0x48000;
constexpr qint32 HackTable = 0x44000; // in bank 0x11, where a hack moved it
constexpr qint32 HackCode = 0x45000;  // the hack's routine, in the same bank
constexpr qint32 CartridgeCode = 0x3AD00;

constexpr int Machop = 66;
constexpr int Machoke = 67;
constexpr int Pikachu = 25;
constexpr int Eevee = 133;

// A hack's own lines: Machop evolves at 20, Pikachu by level.
evo::Lines HackLines() {
    // Only these two lines differ from the decoy: Machop's level 20 against 28, and Pikachu by
    // level against the cartridge's stone.
    evo::Lines lines = evo::CartridgeLines();
    lines[Machop] = {evo::ByLevel(20, Machoke)};
    lines[Pikachu] = {evo::ByLevel(30, 26)};
    return lines;
}

RomImage ImageOf(const QByteArray& bytes, const QByteArray& symbols = {}) {
    RomImage image;
    // With an empty symbols argument no symbol file is attached, so the layout has only the code
    // and the release to go on.
    if (!symbols.isEmpty())
        image.UseSymbols(std::make_shared<const SymbolFile>(SymbolFile::Parse(symbols)),
                         QStringLiteral("hack.sym"));
    image.SetData(bytes);
    return image;
}

// Red's cartridge table, which a hack keeps as a decoy where it moved its own.
QByteArray RedWithTable(const RomBuilder& rom = RomBuilder('R', Size)) {
    QByteArray bytes = rom.Data();
    evo::WriteEvolutions(bytes, evo::RedBlueTable, evo::CartridgeLines());
    return bytes;
}

// Where the list of species index begins in the table at table.
qint32 ListOf(const QByteArray& bytes, qint32 table, int index) {
    // Each pointer entry is 2 bytes per internal id, and the pointer is little-endian. It is
    // turned into a file offset within the table's own bank: for table 0x3B05C in bank base
    // 0x38000, pointer 0x7100 gives 0x38000 + 0x3100 = 0x3B100.
    const qint32 entry = table + 2 * (SpeciesIds[size_t(index)] - 1);
    const int pointer = quint8(bytes[entry]) | quint8(bytes[entry + 1]) << 8;
    return table / 0x4000 * 0x4000 + pointer - 0x4000;
}

// What ReadEvolutions refuses the image with; empty where it reads a table.
QString RefusalOf(const RomImage& image) {
    try {
        ReadEvolutions(image);
    } catch (const CoreError& error) {
        return error.message();
    }
    return QString();
}

QString NoTable(const QString& why) {
    return QStringLiteral("Corvessa finds no evolution table in this image, which evolving by "
                          "level and same-stage draws need: ") +
           why;
}

} // namespace

// Registered so that QFETCH can carry these types in data columns.
Q_DECLARE_METATYPE(corvessa::TableSource)
Q_DECLARE_METATYPE(evo::Reader)

class TestEvolutions : public QObject {
    Q_OBJECT
  private slots:
    void readsEachKindOfStep();
    void foundAtTheReleaseOffset_data();
    void foundAtTheReleaseOffset();
    void foundThroughTheCode_data();
    void foundThroughTheCode();
    void contradictingCodeUsesNothing();
    void symbolFile_data();
    void symbolFile();
    void tableChecks_data();
    void tableChecks();
    void listsStayInTheirBank();
    void noWayLeadsToATable_data();
    void noWayLeadsToATable();
};

void TestEvolutions::readsEachKindOfStep() {
    const EvolutionTable table = ReadEvolutions(ImageOf(RedWithTable()));
    // The lambda returns a default Evolution unless there is exactly one step, so a list of the
    // wrong length fails the comparisons that follow.
    const auto only = [&](int from) {
        return table.From[size_t(from)].size() == 1 ? table.From[size_t(from)][0] : Evolution{};
    };
    QCOMPARE(only(Machop).Method, EvolutionMethod::Level);
    QCOMPARE(only(Machop).Level, 28);
    QCOMPARE(only(Machop).Into, Machoke);
    QCOMPARE(only(Machoke).Method, EvolutionMethod::Trade);
    QCOMPARE(only(Machoke).Into, 68);
    QCOMPARE(only(Pikachu).Method, EvolutionMethod::Item);
    QCOMPARE(only(Pikachu).Item, evo::ThunderStone);
    QCOMPARE(only(Pikachu).Into, 26);
    QVERIFY(table.From[68].empty()); // Machamp, final
    // Index 0 is no species and has no steps.
    QVERIFY(table.From[0].empty());

    const std::vector<Evolution>& eevee = table.From[Eevee];
    // Eevee's three steps come back in table order: Fire Stone to 136, Thunder Stone to 135, Water
    // Stone to 134.
    QCOMPARE(eevee.size(), size_t(3));
    QCOMPARE(eevee[0].Item, evo::FireStone);
    QCOMPARE(eevee[0].Into, 136);
    QCOMPARE(eevee[1].Item, evo::ThunderStone);
    QCOMPARE(eevee[1].Into, 135);
    QCOMPARE(eevee[2].Item, evo::WaterStone);
    QCOMPARE(eevee[2].Into, 134);
}

void TestEvolutions::foundAtTheReleaseOffset_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<qint32>("table");
    QTest::newRow("Red") << 'R' << evo::RedBlueTable;
    QTest::newRow("Blue") << 'B' << evo::RedBlueTable;
    QTest::newRow("Yellow") << 'Y' << evo::YellowTable;
}

void TestEvolutions::foundAtTheReleaseOffset() {
    QFETCH(char, letter);
    QFETCH(qint32, table);
    QByteArray bytes = RomBuilder(letter, Size).Data();
    evo::WriteEvolutions(bytes, table, evo::CartridgeLines());
    const RomImage image = ImageOf(bytes);
    QCOMPARE(image.Layout().Evolutions.Offset, std::optional<qint32>(table));
    QCOMPARE(image.Layout().Evolutions.Source, TableSource::FromRelease);
    QVERIFY(image.Layout().EvolutionsProblem.isEmpty());
    QCOMPARE(ReadEvolutions(image).From[Machop].front().Level, 28);

    // The other games' offset is not theirs.
    QByteArray elsewhere = RomBuilder(letter, Size).Data();
    // Only the other games' offset holds a table, so nothing is found: the release's own offset is
    // the only one tried.
    evo::WriteEvolutions(elsewhere,
                         table == evo::RedBlueTable ? evo::YellowTable : evo::RedBlueTable,
                         evo::CartridgeLines());
    QVERIFY(!ImageOf(elsewhere).Layout().Evolutions.Found());
}

void TestEvolutions::foundThroughTheCode_data() {
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<qint32>("routine");
    QTest::addColumn<qint32>("table");
    QTest::newRow("EvolutionAfterBattle") << Reader::AfterBattle << HackCode << HackTable;
    QTest::newRow("WriteMonMoves") << Reader::WriteMoves << HackCode << HackTable;
    QTest::newRow("Yellow's GetMonLearnset") << Reader::YellowLearnset << HackCode << HackTable;
    // The cartridge's own routine and table, with nothing else: from the code, all the same.
    QTest::newRow("the cartridge's") << Reader::WriteMoves << CartridgeCode << evo::RedBlueTable;
}

void TestEvolutions::foundThroughTheCode() {
    QFETCH(Reader, reader);
    QFETCH(qint32, routine);
    QFETCH(qint32, table);
    RomBuilder rom('R', Size);
    evo::PutReader(rom, reader, routine, table);
    QByteArray bytes = RedWithTable(rom);
    // The hack's lines go at the table the routine reads, while the decoy stays at the release
    // offset. Level 20 proves the code's table was read. In the "the cartridge's" row the two
    // offsets are the same, so the decoy is overwritten.
    evo::WriteEvolutions(bytes, table, HackLines());
    const RomImage image = ImageOf(bytes);
    QCOMPARE(image.Layout().Evolutions.Offset, std::optional<qint32>(table));
    QCOMPARE(image.Layout().Evolutions.Source, TableSource::FromCode);
    QCOMPARE(ReadEvolutions(image).From[Machop].front().Level, 20);

    // A routine in bank 0 reads no table of a switchable bank; the release's offset is used.
    RomBuilder home('R', Size);
    // A routine at 0x2000 lies in bank 0. Its read is ignored, and the decoy at the release offset
    // is used.
    evo::PutReader(home, reader, 0x2000, table);
    QByteArray homeBytes = RedWithTable(home);
    const ImageLayout homeLayout = ImageOf(homeBytes).Layout();
    QCOMPARE(homeLayout.Evolutions.Source, TableSource::FromRelease);

    // The same routine reading an address past its bank's window, RAM, names no table: the
    // one that reads the table is still taken.
    RomBuilder withRam('R', Size);
    evo::PutReader(withRam, reader, routine, table);
    evo::PutReader(withRam, Reader::AfterBattle, HackCode + 0x100, 0);
    // Bytes 7 and 8 become 0x00 and 0xC0, so read as a little-endian address the routine reads
    // $C000, outside the 0x4000 to 0x7FFF bank window. That read is skipped, not counted as a
    // conflict.
    withRam.Put(HackCode + 0x100 + 7, 0x00).Put(HackCode + 0x100 + 8, 0xC0);
    QByteArray ramBytes = RedWithTable(withRam);
    evo::WriteEvolutions(ramBytes, table, HackLines());
    QCOMPARE(ImageOf(ramBytes).Layout().Evolutions.Offset, std::optional<qint32>(table));
}

void TestEvolutions::contradictingCodeUsesNothing() {
    RomBuilder rom('R', Size);
    // Two readers name different tables, and both tables hold. Neither is used, and the problem
    // lists both offsets.
    evo::PutReader(rom, Reader::AfterBattle, HackCode, HackTable);
    evo::PutReader(rom, Reader::WriteMoves, CartridgeCode, evo::RedBlueTable);
    QByteArray bytes = RedWithTable(rom);
    evo::WriteEvolutions(bytes, HackTable, HackLines());
    const RomImage image = ImageOf(bytes);
    QVERIFY(!image.Layout().Evolutions.Found());
    const QString why = QStringLiteral("the image's code reads the evolution table from 2 "
                                       "different places ($3B05C, $44000); none is used");
    QCOMPARE(image.Layout().EvolutionsProblem, why);
    QCOMPARE(RefusalOf(image), NoTable(why));
}

void TestEvolutions::symbolFile_data() {
    QTest::addColumn<QByteArray>("sym");
    QTest::addColumn<bool>("cartridgeCode");
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<TableSource>("source");
    QTest::addColumn<QStringList>("notes");
    // Bank 0x11 at address 0x4000 gives 0x11 * 0x4000 + (0x4000 - 0x4000) = 0x44000, which is
    // HackTable. The third row's 11:6000 gives 0x46000, where nothing is written.
    const QByteArray hack = "11:4000 EvosMovesPointerTable\n";
    QTest::newRow("the hack's table")
        << hack << false << HackTable << TableSource::FromSymbols << QStringList();
    // A file that puts the table the code reads elsewhere is from another build: set aside.
    QTest::newRow("against the code's")
        << hack << true << evo::RedBlueTable << TableSource::FromCode
        << QStringList{"hack.sym is not from this build: it puts EvosMovesPointerTable at "
                       "$44000, the code reads $3B05C"};
    QTest::newRow("one that does not hold, beside the code")
        << QByteArray("11:6000 EvosMovesPointerTable\n") << true << evo::RedBlueTable
        << TableSource::FromCode
        << QStringList{"hack.sym is not from this build: it puts EvosMovesPointerTable at "
                       "$46000, the code reads $3B05C"};
}

void TestEvolutions::symbolFile() {
    QFETCH(QByteArray, sym);
    QFETCH(bool, cartridgeCode);
    QFETCH(qint32, offset);
    QFETCH(TableSource, source);
    QFETCH(QStringList, notes);
    RomBuilder rom('R', Size);
    // With the cartridge's reader present, the code's table outranks the symbol file, and a note
    // says the file is not from this build.
    if (cartridgeCode)
        evo::PutReader(rom, Reader::WriteMoves, CartridgeCode, evo::RedBlueTable);
    QByteArray bytes = RedWithTable(rom);
    evo::WriteEvolutions(bytes, HackTable, HackLines());
    const RomImage image = ImageOf(bytes, sym);
    QCOMPARE(image.Layout().Evolutions.Offset, std::optional<qint32>(offset));
    QCOMPARE(image.Layout().Evolutions.Source, source);
    QCOMPARE(image.Layout().Notes, notes);
    // The hack's changed steps count; the decoy at the cartridge's offset is not read.
    const EvolutionTable table = ReadEvolutions(image);
    // Only the symbol-file row reads the hack's table; the other rows read the decoy.
    const bool hacks = offset == HackTable;
    QCOMPARE(table.From[Machop].front().Level, hacks ? 20 : 28);
    QCOMPARE(table.From[Pikachu].front().Method,
             hacks ? EvolutionMethod::Level : EvolutionMethod::Item);
}

void TestEvolutions::tableChecks_data() {
    QTest::addColumn<int>("species"); // whose list is changed; 0 for the pointer table
    QTest::addColumn<int>("at");      // the byte of the list or table
    QTest::addColumn<int>("value");
    // Byte 1 of the table is the first pointer's high byte. 0x3F puts that pointer below 0x4000,
    // and 0x80 puts it at 0x8000 or above.
    QTest::newRow("a pointer below the bank") << 0 << 1 << 0x3F;
    QTest::newRow("a pointer past the bank") << 0 << 1 << 0x80;
    // In a list, byte 0 is the method, byte 1 the level or stone, and byte 2 the target's species
    // code. One out-of-range value anywhere makes the whole table fail.
    QTest::newRow("method 4") << Machop << 0 << 4;
    QTest::newRow("level 0") << Machop << 1 << 0;
    QTest::newRow("level 101") << Machop << 1 << 101;
    QTest::newRow("a species code without a species") << Machop << 2 << 0x1F;
    QTest::newRow("species code 0") << Machop << 2 << 0;
    QTest::newRow("stone 0") << Pikachu << 1 << 0;
}

void TestEvolutions::tableChecks() {
    QFETCH(int, species);
    QFETCH(int, at);
    QFETCH(int, value);
    QByteArray bytes = RedWithTable();
    // The untouched table must hold first, so the one-byte change made below is the only reason
    // for the failure.
    QVERIFY(EvolutionsAt(bytes, evo::RedBlueTable));
    const qint32 target =
        species ? ListOf(bytes, evo::RedBlueTable, species) + at : evo::RedBlueTable + at;
    bytes[target] = char(quint8(value));
    QVERIFY(!EvolutionsAt(bytes, evo::RedBlueTable));
    const RomImage image = ImageOf(bytes);
    QVERIFY(!image.Layout().Evolutions.Found());
    QCOMPARE(RefusalOf(image),
             NoTable(QStringLiteral("no table holds at its release's offset $3B05C")));
}

void TestEvolutions::listsStayInTheirBank() {
    // A list that runs to the end of its bank, never ended.
    QByteArray unended = RedWithTable();
    // The last species' pointer becomes 0x7FFD, which is file offset 0x3BFFD. The three bytes
    // written there form a level step (method 1, level 16, Machoke) that fills the bank's last
    // bytes with no terminator.
    const qint32 last = evo::RedBlueTable + 2 * (InternalSpeciesCount - 1);
    unended[last] = char(0xFD);
    unended[last + 1] = char(0x7F);
    unended[0x3BFFD] = char(1);
    unended[0x3BFFE] = char(16);
    unended[0x3BFFF] = char(SpeciesIds[Machoke]);
    QVERIFY(!EvolutionsAt(unended, evo::RedBlueTable));
    // A terminator at 0x3C000 lies in the next bank, and the list is still rejected: lists are not
    // read across a bank's end.
    unended[0x3C000] = char(0); // the next bank's byte ends nothing
    QVERIFY(!EvolutionsAt(unended, evo::RedBlueTable));

    // Nine steps are no list, though each holds.
    QByteArray nine = RomBuilder('R', Size).Data();
    // Nine steps that each hold are still rejected, so a list's length is capped below nine.
    evo::WriteEvolutions(nine, evo::RedBlueTable,
                         {{Machop, std::vector<Evolution>(9, evo::ByLevel(28, Machoke))}});
    QVERIFY(!EvolutionsAt(nine, evo::RedBlueTable));

    // A table that would end past its bank.
    QByteArray crossing = RomBuilder('R', Size).Data();
    // From 0x3BF00 the cartridge table's lists run past 0x3BFFF, and the table is rejected even
    // though every entry holds.
    evo::WriteEvolutions(crossing, 0x3BF00, evo::CartridgeLines());
    QVERIFY(!EvolutionsAt(crossing, 0x3BF00));
}

void TestEvolutions::noWayLeadsToATable_data() {
    QTest::addColumn<bool>("europe"); // a release whose offset is not known
    QTest::addColumn<QByteArray>("sym");
    QTest::addColumn<bool>("code"); // a routine that reads an empty place
    QTest::addColumn<QString>("why");
    const QByteArray empty = "11:6000 EvosMovesPointerTable\n";
    QTest::newRow("none known") << true << QByteArray() << false
                                << "no symbol file names one, its code reads none, and Corvessa "
                                   "knows none for its release";
    QTest::newRow("the code's, and the release's not tried")
        << false << QByteArray() << true << "the table its code reads at $44000 does not hold";
    QTest::newRow("the symbol file's")
        << true << empty << false << "the table hack.sym puts at $46000 does not hold";
    QTest::newRow("the symbol file's and the release's")
        << false << empty << false
        << "the table hack.sym puts at $46000 does not hold; no table holds at its release's "
           "offset $3B05C";
}

void TestEvolutions::noWayLeadsToATable() {
    QFETCH(bool, europe);
    QFETCH(QByteArray, sym);
    QFETCH(bool, code);
    QFETCH(QString, why);
    RomBuilder rom('R', Size);
    if (code)
        evo::PutReader(rom, Reader::WriteMoves, HackCode, HackTable);
    if (europe)
        rom.Put(0x147, 0x1B);
    QByteArray bytes = rom.Data();
    // The cartridge's table, which neither Europe's release nor code that reads elsewhere uses.
    if (europe || code)
        evo::WriteEvolutions(bytes, evo::RedBlueTable, evo::CartridgeLines());
    const RomImage image = ImageOf(bytes, sym);
    QVERIFY(!image.Layout().Evolutions.Found());
    // When several sources fail, their reasons are joined with "; " in the order symbol file, then
    // release.
    QCOMPARE(image.Layout().EvolutionsProblem, why);
    QCOMPARE(RefusalOf(image), NoTable(why));
}

QTEST_GUILESS_MAIN(TestEvolutions)
#include "tst_evolutions.moc"
