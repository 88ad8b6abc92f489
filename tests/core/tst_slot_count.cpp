/*
 * Qt Test cases for LocateTables, which settles the wild encounter slot count and the chance table
 * from an image's loader and battle code, optionally helped by a symbol file. countAndChances
 * checks the count, the chances and where the table was found, across seven-slot, ten-slot and
 * one-slot images. refused checks the exact message for images whose slot counts disagree or fall
 * outside 1 to 10, with or without symbols. The last case reads a seven-slot image with
 * ReadImageTables and checks that EditTables and AppendTableEdits stay within its seven slots.
 */
#include "layout/image_layout.h"
#include "layout/symbol_file.h"
#include "seven_slot_fixture.h"
#include "tables/image_tables.h"
#include "tables/table_edits.h"

#include <QTest>

using namespace corvessa;

namespace {

// Ten rising thresholds that end at 255. A chance table of these gives the same chances as a
// default WildSlots.
constexpr std::initializer_list<int> CartridgeThresholds = {50,  101, 140, 165, 190,
                                                            215, 228, 241, 252, 255};

// The hack without the battle code that reads its chance table, or without either.
RomBuilder WithoutSlotPick(RomBuilder rom, qint32 upTo = sevenslot::Chances) {
    // Zeroes every byte from SlotPick up to upTo. By default this stops at Chances and keeps the
    // table; with Chances + 20 it also erases the table's first 20 bytes.
    for (qint32 at = sevenslot::SlotPick; at < upTo; ++at)
        rom.Put(at, 0);
    return rom;
}

// Only the first Count entries are taken, so unused entries of the fixed array never reach a
// comparison.
QList<int> ChancesOf(const WildSlots& shape) {
    QList<int> chances;
    for (int i = 0; i < shape.Count; ++i)
        chances << shape.Chances[size_t(i)];
    return chances;
}

} // namespace

// Registers TableSource so it can serve as a test column.
Q_DECLARE_METATYPE(corvessa::TableSource)

// Land and water tables of the slot count the game uses, from its loader and its chance table.
class TestSlotCount : public QObject {
    Q_OBJECT
  private slots:
    void countAndChances_data();
    void countAndChances();
    void refused_data();
    void refused();
    void tablesAndEditsKeepToTheirSlots();
};

void TestSlotCount::countAndChances_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("sym");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("chances");
    QTest::addColumn<bool>("tableFound");
    QTest::addColumn<TableSource>("source");
    const QList<int> seven(sevenslot::ChanceList.begin(), sevenslot::ChanceList.end());
    const QList<int> ten = ChancesOf(WildSlots{});
    QTest::newRow("seven, from the battle code")
        << sevenslot::SevenSlotHack().Data() << QByteArray() << 7 << seven << true
        << TableSource::FromCode;
    // 04:7918 is bank 4 at $7918, which is 4 × $4000 + ($7918 − $4000) = $13918, the Chances
    // offset named in the refusals.
    QTest::newRow("seven, from the symbol file")
        << WithoutSlotPick(sevenslot::SevenSlotHack()).Data()
        << QByteArray("04:7918 WildMonEncounterSlotChances\n") << 7 << seven << true
        << TableSource::FromSymbols;
    // A label where no chance table holds is passed over for the code's.
    QTest::newRow("a label that misses")
        << sevenslot::SevenSlotHack().Data() << QByteArray("04:7900 WildMonEncounterSlotChances\n")
        << 7 << seven << true << TableSource::FromCode;
    QTest::newRow("ten, from the battle code")
        << sevenslot::SevenSlotHack(CartridgeThresholds, 20, 20).Data() << QByteArray() << 10 << ten
        << true << TableSource::FromCode;
    // A cartridge's own table, at its release's offset.
    RomBuilder cartridge('R', 0x14000);
    code::PutChanceTable(cartridge, sevenslot::Chances, CartridgeThresholds);
    QTest::newRow("ten, from the release")
        << cartridge.Data() << QByteArray() << 10 << ten << true << TableSource::FromRelease;
    // A cartridge-like image without the battle code keeps the cartridges' chances.
    QTest::newRow("no chance table, ten slots") << hack::HackOfRed().Data() << QByteArray() << 10
                                                << ten << false << TableSource::FromRelease;
    // A single threshold of 255 gives one slot with chance 256.
    QTest::newRow("one slot") << sevenslot::SevenSlotHack({255}, 2, 2).Data() << QByteArray() << 1
                              << QList<int>{256} << true << TableSource::FromCode;
}

void TestSlotCount::countAndChances() {
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, sym);
    QFETCH(int, count);
    QFETCH(QList<int>, chances);
    QFETCH(bool, tableFound);
    QFETCH(TableSource, source);
    const SymbolFile symbols = SymbolFile::Parse(sym);
    const ImageLayout layout =
        LocateTables(image, sym.isEmpty() ? nullptr : &symbols, QStringLiteral("hack.sym"));
    QVERIFY2(layout.Usable(), qPrintable(layout.Refusal));
    QCOMPARE(layout.Slots.Count, count);
    QCOMPARE(ChancesOf(layout.Slots), chances);
    QCOMPARE(layout.SlotChances.Found(), tableFound);
    // The offset and source are compared only when a table was found. The cartridge-like hack has
    // none, yet keeps the ten default chances.
    if (tableFound) {
        QCOMPARE(layout.SlotChances.Offset, std::optional<qint32>(sevenslot::Chances));
        QCOMPARE(layout.SlotChances.Source, source);
    }
}

void TestSlotCount::refused_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("message");
    QTest::newRow("a chance table of ten")
        << sevenslot::SevenSlotHack(CartridgeThresholds).Data()
        << "The slot counts of this image disagree: its loader copies 7 slots for grass and 7 "
           "for water, and its chance table (WildMonEncounterSlotChances at $13918) holds 10";
    QTest::newRow("grass and water differ")
        << sevenslot::SevenSlotHack(sevenslot::Thresholds, 14, 20).Data()
        << "The slot counts of this image disagree: its loader copies 7 slots for grass and 10 "
           "for water, and its chance table (WildMonEncounterSlotChances at $13918) holds 7";
    QTest::newRow("no chance table for seven")
        << WithoutSlotPick(sevenslot::SevenSlotHack(), sevenslot::Chances + 20).Data()
        << "The wild tables of this image have 7 slots for grass and 7 for water, and Corvessa "
           "finds no chance table (WildMonEncounterSlotChances) for them";
    QTest::newRow("twelve slots") << hack::HackOfRed(24).Data()
                                  << "The wild tables of this image have 12 slots; Corvessa "
                                     "edits tables of 1 to 10 slots";
    QTest::newRow("no slot") << hack::HackOfRed(0).Data()
                             << "The wild tables of this image have 0 slots; Corvessa edits "
                                "tables of 1 to 10 slots";
    RomBuilder skipsOther = hack::HackOfRed();
    // Writes 18 into the loader, which the message reports as the step past each grass table while
    // 20 bytes are copied.
    skipsOther.Put(hack::Loader + 33, 18);
    QTest::newRow("a skip past the grass of another size")
        << skipsOther.Data()
        << "The image's loader copies 20 bytes of each grass table but steps 18 bytes past it; "
           "Corvessa reads tables whose sizes agree";
    // 13 bytes at two a slot is six and a half slots.
    QTest::newRow("half a slot") << hack::HackOfRed(13).Data()
                                 << "The image's loader copies 13 bytes of each wild table, "
                                    "which is no whole number of slots";
}

void TestSlotCount::refused() {
    QFETCH(QByteArray, image);
    QFETCH(QString, message);
    const ImageLayout layout = LocateTables(image);
    QVERIFY(!layout.Usable());
    QCOMPARE(layout.Refusal, message);
    // A symbol file that names the table changes nothing: the counts still disagree.
    const SymbolFile symbols = SymbolFile::Parse(hack::HackSymbols());
    // The same message with symbols shows that the refusal comes from the counts, not from where
    // the table is looked for.
    QCOMPARE(LocateTables(image, &symbols, QStringLiteral("hack.sym")).Refusal, message);
}

void TestSlotCount::tablesAndEditsKeepToTheirSlots() {
    RomImage image = sevenslot::SevenSlotHack().Image();
    const ImageTables tables = ReadImageTables(image);
    const MapState& route1 = tables.Maps[sevenslot::Route1];
    QCOMPARE(route1.LandData.Slots, 7);
    QCOMPARE(route1.WaterOffset, sevenslot::Route1Water);
    QCOMPARE(route1.WaterData.Rate(), quint8(3));
    // Slot 6 counts from zero, so it is the seventh and last water slot.
    QCOMPARE(route1.WaterData.Slot(6), (EncounterSlot{35, 0x16}));
    const EncounterTable* land = tables.Find(TableKind::Land, sevenslot::Route1);
    QVERIFY(land);
    QCOMPARE(land->Slots, 7);
    // The land table ends exactly where the water table begins.
    QCOMPARE(land->End(), sevenslot::Route1Water);
    QCOMPARE(land->Chances[4], 26);
    // The last slot's two bytes, and nothing past them.
    const EncounterEdit last{TableKind::Land, sevenslot::Route2, 6, {9, 0x54}, 0};
    const EditOutcome written = EditTables(image, std::span(&last, 1));
    QVERIFY2(written.Written(), qPrintable(written.Errors.join('\n')));
    const std::vector<ByteChange> bytes = {{sevenslot::Route2After - 2, 6, 9},
                                           {sevenslot::Route2After - 1, 0x05, 0x54}};
    // Exactly two byte changes result, at the two bytes just before Route2After, which shows the
    // edit stops at the table's end.
    QCOMPARE(written.Bytes, bytes);
    // An eighth slot is none of the table's; people count it as slot 8.
    const EncounterEdit eighth{TableKind::Land, sevenslot::Route2, 7, {9, 0x54}, 0};
    const EditOutcome refused = EditTables(image, std::span(&eighth, 1));
    // The index 7 edit is refused, and the message counts from one, so it reports slot 8 of map
    // 13.
    QCOMPARE(refused.Errors, QStringList{"map 13, land, slot 8: no such slot; the table has 7"});
    // A whole table's edits are its seven slots.
    std::vector<EncounterEdit> whole;
    AppendTableEdits(TableKind::Water, sevenslot::Route1, route1.WaterData, whole);
    // The whole-table edits are one for each of the seven slots plus one more.
    QCOMPARE(int(whole.size()), 1 + 7);
}

QTEST_GUILESS_MAIN(TestSlotCount)
#include "tst_slot_count.moc"
