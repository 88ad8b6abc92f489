// Every table of an image once, with the maps that read it.
#include "code_fixture.h"
#include "rod_fixture.h"
#include "rom_builder.h"
#include "tables/image_tables.h"
#include "text/byte_text.h"

#include <QStringList>
#include <QTest>

using namespace corvessa;

class TestImageTables : public QObject {
    Q_OBJECT
  private slots:
    void tables_data();
    void tables();
};

namespace {

// "land at $E400: 1, 2", a map that reads it as another kind with that kind: "2 land".
QString TableLine(const EncounterTable& table) {
    QStringList maps;
    for (size_t i = 0; i < table.Maps.size(); ++i)
        maps << (table.ReadAs[i] == table.Kind
                     ? QString::number(table.Maps[i])
                     : QStringLiteral("%1 %2").arg(table.Maps[i]).arg(KindName(table.ReadAs[i])));
    QString line = QStringLiteral("%1 at %2").arg(KindName(table.Kind), OffsetText(table.Offset));
    if (!maps.isEmpty())
        line += QStringLiteral(": ") + maps.join(QStringLiteral(", "));
    return line;
}

} // namespace

void TestImageTables::tables_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QStringList>("lines");

    RomBuilder shared('R');
    shared.Pointer(1, 0xE400).Pointer(2, 0xE400).Pointer(3, 0xD100);
    shared.Block(0xE400, 10, FullSlots()).Block(0xE415, 5, FullSlots());
    shared.Block(0xD100, 0).Block(0xD101, 7, FullSlots());
    QTest::newRow("a block behind two maps, listed once")
        << shared.Data()
        << QStringList{"land at $E400: 1, 2", "water at $E415: 1, 2", "water at $D101: 3"};

    // Map 1 has no land table, so its water table starts one byte on: where map 2's land is.
    RomBuilder mixed('R');
    mixed.Pointer(1, 0xD100).Pointer(2, 0xD101);
    mixed.Block(0xD100, 0).Block(0xD101, 7, FullSlots()).Block(0xD116, 0);
    QTest::newRow("the water table of one map, the land table of another")
        << mixed.Data() << QStringList{"water at $D101: 1, 2 land"};

    RomBuilder ended('R');
    rods::PutRedBlueRods(ended);
    ended.Pointer(1, 0xE400).Block(0xE400, 10, FullSlots());
    code::EndRedTableAt(ended, 100);
    ended.Pointer(101, 0xD200).Block(0xD200, 10, FullSlots());
    // The game finds a Super Rod list by map number, not through the pointer table.
    QTest::newRow("rod tables; no map past the pointer table's end")
        << ended.Data()
        << QStringList{"land at $E400: 1",
                       "Old Rod at $E253",
                       "Good Rod at $E27F",
                       "Super Rod at $E990: 0, 1",
                       "Super Rod at $E980: 8, 31, 32, 160",
                       "Super Rod at $E9A0: 23"};

    RomBuilder yellow('Y', rods::YellowSize);
    rods::PutYellowRods(yellow);
    QTest::newRow("Yellow's records")
        << yellow.Data()
        << QStringList{"Old Rod at $E100", "Good Rod at $E12C", "Super Rod at $F5EDA: 0",
                       "Super Rod at $F5EE3: 23"};

    RomBuilder broken = ended;
    broken.Put(rods::RedBlueUs.OldRod - 1, 0x00); // no longer the instruction that holds it
    // Each rod alone: the Old Rod's checks fail, and the others stand.
    QTest::newRow("no Old Rod where its checks fail")
        << broken.Data()
        << QStringList{"land at $E400: 1", "Good Rod at $E27F", "Super Rod at $E990: 0, 1",
                       "Super Rod at $E980: 8, 31, 32, 160", "Super Rod at $E9A0: 23"};
}

void TestImageTables::tables() {
    QFETCH(QByteArray, image);
    QFETCH(QStringList, lines);
    RomImage rom;
    rom.SetData(image);
    const ImageTables tables = ReadImageTables(rom);
    QStringList found;
    for (const EncounterTable& table : tables.Tables)
        found << TableLine(table);
    QCOMPARE(found, lines);
    // Each map's Super Rod list as the window reads it, from the one read of the rod tables.
    for (int map = 0; map < tables.EndMap; ++map) {
        MapState alone;
        alone.ReadMapBlocks(rom, quint8(map));
        QCOMPARE(tables.Maps[size_t(map)].FishingData, alone.FishingData);
        QCOMPARE(tables.Maps[size_t(map)].FishingShared, alone.FishingShared);
    }
}

QTEST_MAIN(TestImageTables)
#include "tst_image_tables.moc"
