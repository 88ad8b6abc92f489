/*
 * Checks the report side of the command-line library by calling it directly: per-species encounter
 * chances for a map's land or water block, the text the chances command prints, and the diff of
 * two images. Each test builds images with the fixture builders and loads them into a RomImage. It
 * then compares the library's result against fixed expectations. Chances are compared as ordered
 * (species code, chance out of 256) pairs, so the order of entries is checked as strictly as their
 * values.
 */
#include "chances.h"
#include "cli_fixture.h"
#include "diff.h"
#include "tables/image_tables.h"

#include <QTest>

using namespace corvessa;
using namespace cli_fixture;

using ChanceList = QList<QPair<int, int>>; // species code, chance out of 256

// Each test slot with a _data partner runs once per row that partner adds, reading the row's
// columns through QFETCH.
class TestCliReports : public QObject {
    Q_OBJECT
  private slots:
    void speciesChances_data();
    void speciesChances();
    void everyPresentTableSumsTo256_data();
    void everyPresentTableSumsTo256();
    void chancesText();
    void diff_data();
    void diff();
};

void TestCliReports::speciesChances_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<int>("map");
    QTest::addColumn<bool>("water");
    QTest::addColumn<ChanceList>("chances");
    // Every row but the last reads this one fixture image, so the map numbers below index its
    // pointer table.
    const QByteArray rom = Rom().Data();
    // A tie keeps the order in which the species first appear.
    QTest::newRow("Route 1, a tie") << rom << 12 << false << ChanceList{{0x24, 128}, {0xA5, 128}};
    // Map 0's land table repeats species across its slots, and their chances are added per
    // species: 140 + 89 + 24 + 3 = 256 in four entries, largest first. A code with no species
    // still keeps an entry of its own.
    QTest::newRow("summed per species, a code without species")
        << rom << 0 << false << ChanceList{{0x24, 140}, {0xA5, 89}, {0x05, 24}, {NoSpecies, 3}};
    // Water slots holding code 0 are counted as a species with code 0, not dropped; at 154 of 256
    // that entry is the largest, so it comes first.
    QTest::newRow("empty slots are code 0")
        << rom << 0 << true << ChanceList{{0x00, 154}, {0x85, 51}, {0x47, 51}};
    // Map 0 points at a block at $E400 with rate 1 and no slots given, so every slot reads code 0
    // and one entry takes all 256.
    QTest::newRow("one species") << RomBuilder('R').Pointer(0, 0xE400).Block(0xE400, 1).Data() << 0
                                 << false << ChanceList{{0x00, 256}};
}

void TestCliReports::speciesChances() {
    QFETCH(QByteArray, rom);
    QFETCH(int, map);
    QFETCH(bool, water);
    QFETCH(ChanceList, chances);
    RomImage image;
    image.SetData(rom);
    MapState state;
    // The map number is cast to the byte that ReadMapBlocks takes; the blocks are read through the
    // image's pointer table.
    state.ReadMapBlocks(image, quint8(map));
    ChanceList got;
    // SpeciesChances returns entries already merged and ordered; the loop only copies them into
    // pairs so that QCOMPARE can print a mismatch.
    for (const SpeciesChance& entry :
         SpeciesChances(water ? state.WaterData : state.LandData, WildSlots{}))
        got.append({entry.Species, entry.Chance});
    QCOMPARE(got, chances);
}

void TestCliReports::everyPresentTableSumsTo256_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::newRow("fixture") << Rom().Data();
    // Ten different species: nothing is summed.
    std::vector<EncounterSlot> ten;
    // Every slot gets level 5 and its own code, 0x01 to 0x0A, so no two slots merge and the
    // ordering check sees the raw per-slot chances.
    for (quint8 i = 0; i < 10; ++i)
        ten.push_back({5, quint8(0x01 + i)});
    QTest::newRow("ten species")
        << RomBuilder('R').Pointer(7, 0xE400).Block(0xE400, 30, ten).Data();
}

void TestCliReports::everyPresentTableSumsTo256() {
    QFETCH(QByteArray, rom);
    RomImage image;
    image.SetData(rom);
    int tables = 0;
    // Every map of the whole image is checked, not only the ones named in other tests; absent
    // blocks are skipped.
    for (const MapState& state : ReadImageTables(image).Maps) {
        for (const EncounterBlock* block : {&state.LandData, &state.WaterData}) {
            if (!block->Present())
                continue;
            ++tables;
            int sum = 0;
            // Starting at 256 lets the first entry pass, since no chance can exceed 256; after
            // that, each entry may only equal or fall below the one before.
            int previous = 256;
            for (const SpeciesChance& entry : SpeciesChances(*block, WildSlots{})) {
                QVERIFY(entry.Chance <= previous);
                previous = entry.Chance;
                sum += entry.Chance;
            }
            QCOMPARE(sum, 256);
        }
    }
    // Without this check, an image whose blocks all read absent would pass with no table checked.
    QVERIFY(tables > 0);
}

void TestCliReports::chancesText() {
    // Each rod not found is named, with why.
    const QString NoRods = "Old Rod: not found (its code reads no Old Rod in the cartridges' "
                           "layout; none holds at its release's offset $E253)\n"
                           "Good Rod: not found (its code reads no Good Rod in the cartridges' "
                           "layout; none holds at its release's offset $E27F)\n"
                           "Super Rod: not found (its code reads no Super Rod in the "
                           "cartridges' layout; none holds at its release's offset $E919)\n";
    // The rate line gives steps out of 256, so 25/256 prints as 9.8%. Codes without a name print
    // as "code N (no species)". The three rod lines follow because this fixture has no rod tables
    // at those offsets.
    QCOMPARE(ChancesText(Rom().Image(), 0), "Map 0 \"Pallet Town\"\n"
                                            "Land: an encounter on 25/256 steps (9.8%)\n"
                                            "  Pidgey                  140/256   54.7%\n"
                                            "  Rattata                  89/256   34.8%\n"
                                            "  Spearow                  24/256    9.4%\n"
                                            "  code 31 (no species)      3/256    1.2%\n"
                                            "Water: an encounter on 5/256 steps (2.0%)\n"
                                            "  code 0 (no species)     154/256   60.2%\n"
                                            "  Magikarp                 51/256   19.9%\n"
                                            "  Poliwag                  51/256   19.9%\n" +
                                                NoRods);
    // Map 3 has neither table, so both read none, and the rod lines still follow.
    QCOMPARE(ChancesText(Rom().Image(), 3), "Map 3 \"Cerulean City\"\n"
                                            "Land: none\n"
                                            "Water: none\n" +
                                                NoRods);
    // Route 1's bytes, read as a pointer past the table's end, give no table.
    QCOMPARE(ChancesText(CartridgeRom().Image(), 250),
             "Map 250 \"** Bad Map **\": past the end of the pointer table, no tables\n");
}

void TestCliReports::diff_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("tablesDiffer");
    QTest::addColumn<QString>("text");
    const QByteArray rom = Rom().Data();
    // Identical images give empty text and TablesDiffer false.
    QTest::newRow("same") << rom << rom << false << QString();
    // Map 12 now points at a copy of Route 1's block at $D300. The tables read the same, so
    // TablesDiffer stays false, and only two bytes are reported outside the tables.
    QTest::newRow("a pointer moved to equal tables")
        << rom << Rom().Pointer(12, 0xD300).Block(0xD300, 25, Route1Slots()).Data() << false
        << "Outside the tables: 2 bytes differ, the first at $CF03\n";
    QByteArray longer = rom + QByteArray(3, '\0');
    // One changed byte is counted and its offset given first. The three appended bytes are not
    // counted as differing; they show only as the two lengths, 65536 and 65539.
    longer[0x150] = 1;
    QTest::newRow("longer, and one byte outside")
        << rom << longer << false
        << "Outside the tables: 1 byte differs, the first at $0150, and the lengths differ, "
           "65536 bytes and 65539 bytes\n";
    // Route 1 edited on a cartridge: the maps past the table's end, whose "pointers" are
    // Route 1's bytes, are no tables.
    const QByteArray cartridge = CartridgeRom().Data();
    // Route1Offset holds the rate (25 to 30), and Route1Offset + 1 holds the first slot's level (3
    // to 4); only map 12 is listed.
    QTest::newRow("Route 1 on a cartridge")
        << cartridge << CartridgeRom().Put(Route1Offset, 30).Put(Route1Offset + 1, 4).Data() << true
        << "Map 12 \"Route 1\"\n"
           "  land: rate 25 -> rate 30\n"
           "  land slot 1: level 3, Pidgey -> level 4, Pidgey\n";
    // Map 0's water table begins 21 bytes in, after one rate byte and ten two-byte land slots. So
    // +21 is the water rate, and +3 and +4 past it are slot 2's level and species; 0x1F has no
    // species and prints as code 31.
    QTest::newRow("one slot and a rate")
        << rom
        << Rom()
               .Put(BothOffset + 21, 6)
               .Put(BothOffset + 21 + 3, 21)
               .Put(BothOffset + 21 + 4, 0x1F)
               .Data()
        << true
        << "Map 0 \"Pallet Town\"\n"
           "  water: rate 5 -> rate 6\n"
           "  water slot 2: level 15, Poliwag -> level 21, code 31 (no species)\n";
    // Maps 1 and 13 point at one block, so a single byte change is reported under each of them.
    QTest::newRow("a shared block shows in both maps")
        << rom << Rom().Put(LandOnlyOffset, 11).Data() << true
        << "Map 1 \"Viridian City\"\n"
           "  land: rate 10 -> rate 11\n"
           "Map 13 \"Route 2\"\n"
           "  land: rate 10 -> rate 11\n";
    // A water block with rate 2 and full slots is written one byte past NeitherOffset, where map 3
    // had none; the rate and all ten slots are listed against none.
    QTest::newRow("a table appears")
        << rom << Rom().Block(NeitherOffset + 1, 2, FullSlots()).Data() << true
        << "Map 3 \"Cerulean City\"\n"
           "  water: none -> rate 2\n"
           "  water slot 1: none -> level 3, Pidgey\n"
           "  water slot 2: none -> level 3, Rattata\n"
           "  water slot 3: none -> level 4, Pidgey\n"
           "  water slot 4: none -> level 4, Rattata\n"
           "  water slot 5: none -> level 2, Pidgey\n"
           "  water slot 6: none -> level 5, Pidgey\n"
           "  water slot 7: none -> level 5, Rattata\n"
           "  water slot 8: none -> level 6, Spearow\n"
           "  water slot 9: none -> level 7, Spearow\n"
           "  water slot 10: none -> level 8, Pikachu\n";
    // Each image is read through its own game's table; the pointers lie elsewhere.
    QTest::newRow("another game, the same tables")
        << rom << Rom('Y', PointerTable::YellowOffset).Data() << true
        << "Game: Red -> Yellow\nOutside the tables: 1002 bytes differ, the first at $013C\n";
}

void TestCliReports::diff() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, tablesDiffer);
    QFETCH(QString, text);
    RomImage a;
    a.SetData(before);
    RomImage b;
    b.SetData(after);
    // Text and TablesDiffer are both checked because either can change without the other: rows 2
    // and 3 have text but no table difference.
    const ImageDiff got = DiffImages(a, b);
    QCOMPARE(got.Text, text);
    QCOMPARE(got.TablesDiffer, tablesDiffer);
}

QTEST_APPLESS_MAIN(TestCliReports)
#include "tst_cli_reports.moc"
