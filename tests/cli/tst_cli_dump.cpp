/*
 * Checks the dump of the wild encounter tables in both of its forms, DumpJson's object and
 * DumpText's lines, against ROM images built by the cli_fixture helpers. Each _data slot adds
 * columns and named rows, and its test reads them with QFETCH, so every row runs the same
 * assertions. The JSON tests pin each map's pointer, offset, land and water rate, slot list,
 * chance list and sharedWith set. The text tests look for the same facts as whole lines, in the
 * full dump and in a dump of one map. The last tests cover tables that overlap and the entries at
 * or past the pointer table's end marker.
 */
#include "cli_fixture.h"
#include "cli_text.h"
#include "dump_json.h"
#include "dump_text.h"
#include "maps/map_table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace corvessa;
using namespace cli_fixture;

// The private slots are the test functions QTest runs in declaration order; a slot with a _data
// twin runs once for each row that twin adds.
class TestCliDump : public QObject {
    Q_OBJECT
  private slots:
    void jsonMaps_data();
    void jsonMaps();
    void jsonSlots();
    void jsonGameAndOnlyMap();
    void textMaps_data();
    void textMaps();
    void textOneMapWhole();
    void sharedWithAnyOverlap_data();
    void sharedWithAnyOverlap();
    void pastTableEnd_data();
    void pastTableEnd();
};

void TestCliDump::jsonMaps_data() {
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("landRate");
    QTest::addColumn<int>("waterRate");
    QTest::addColumn<int>("waterOffset");
    QTest::addColumn<QList<int>>("sharedWith");
    // The water table starts right after the land table: 21 bytes on when the land rate is nonzero
    // (one rate byte and ten two-byte slots), as in "both", and one byte on when it is zero, as in
    // "water only" and "neither".
    QTest::newRow("both") << 0 << BothOffset << 25 << 5 << BothOffset + 21 << QList<int>{};
    // Maps 1 and 13 point at the same land table, so each lists only the other; a map never lists
    // itself.
    QTest::newRow("land only, shared")
        << 1 << LandOnlyOffset << 10 << 0 << LandOnlyOffset + 21 << QList<int>{13};
    QTest::newRow("water only") << 2 << WaterOnlyOffset << 0 << 3 << WaterOnlyOffset + 1
                                << QList<int>{};
    QTest::newRow("neither") << 3 << NeitherOffset << 0 << 0 << NeitherOffset + 1 << QList<int>{};
    QTest::newRow("other side of the share")
        << 13 << LandOnlyOffset << 10 << 0 << LandOnlyOffset + 21 << QList<int>{1};
    // Many maps point at the empty block after the table, but with no table there they share
    // nothing.
    QTest::newRow("empty block") << 200 << 0xD0DD << 0 << 0 << 0xD0DE << QList<int>{};
}

// Offsets, rates, presence and sharing of each map, with every number a JSON number.
void TestCliDump::jsonMaps() {
    QFETCH(int, map);
    QFETCH(int, offset);
    QFETCH(int, landRate);
    QFETCH(int, waterRate);
    QFETCH(int, waterOffset);
    QFETCH(QList<int>, sharedWith);
    // The maps array must hold 255 entries, one for each map number from 0 to 254, so a row's map
    // number is also its index.
    const QJsonArray maps = DumpJson(Rom().Image()).object().value("maps").toArray();
    QCOMPARE(maps.size(), 255);
    const QJsonObject entry = maps[map].toObject();
    QCOMPARE(entry.value("map").toInteger(-1), map);
    QVERIFY(entry.value("name").isString());
    // isDouble checks that the value is a JSON number and not a string; the pointer is the offset
    // less 0x8000.
    QVERIFY(entry.value("pointer").isDouble());
    QCOMPARE(entry.value("pointer").toInteger(), offset - 0x8000);
    QCOMPARE(entry.value("offset").toInteger(), offset);
    // toInt(-1) turns any entry that is not an integer into -1, which no expected list holds, so
    // an entry of the wrong type fails the comparison.
    QList<int> shared;
    for (const QJsonValue& other : entry.value("sharedWith").toArray())
        shared.append(other.toInt(-1));
    QCOMPARE(shared, sharedWith);
    // One loop checks land and water alike: a table is present exactly when its rate is nonzero,
    // and only then has ten slots and a chances key; an absent table still reports rate 0 and its
    // offset.
    const struct {
        const char* key;
        int rate;
        int offset;
    } tables[] = {{"land", landRate, offset}, {"water", waterRate, waterOffset}};
    for (const auto& expected : tables) {
        const QJsonObject table = entry.value(expected.key).toObject();
        QCOMPARE(table.value("present").toBool(), expected.rate != 0);
        QCOMPARE(table.value("rate").toInteger(-1), expected.rate);
        QCOMPARE(table.value("offset").toInteger(), expected.offset);
        QCOMPARE(table.value("slots").toArray().size(), expected.rate != 0 ? 10 : 0);
        QCOMPARE(table.contains("chances"), expected.rate != 0);
    }
}

void TestCliDump::jsonSlots() {
    // Route 1 is map 12. Indexing a QJsonValue with [] gives an undefined value for a missing key
    // or index, so output of the wrong shape shows up as a failed comparison.
    const QJsonObject route1 = DumpJson(Rom().Image()).object()["maps"][12].toObject();
    QCOMPARE(route1["name"].toString(), "Route 1");
    // Worked numbers: 20703 + 0x8000 (32768) = 53471, and the water table is 21 bytes later at
    // 53492.
    QCOMPARE(route1["pointer"].toInteger(), 20703);
    QCOMPARE(route1["offset"].toInteger(), 53471);
    QCOMPARE(route1["water"]["offset"].toInteger(), 53492);
    const QJsonObject first = route1["land"]["slots"][0].toObject();
    // QJsonObject equality compares every key, so a slot must carry exactly these four, with
    // species as a number and both names as strings.
    QCOMPARE(first,
             (QJsonObject{
                 {"level", 3}, {"species", 36}, {"name", "Pidgey"}, {"englishName", "Pidgey"}}));
    // A code without a species keeps its number and has a null name, as does its chance.
    const QJsonObject land0 = DumpJson(Rom().Image()).object()["maps"][0]["land"].toObject();
    QCOMPARE(land0["slots"][9].toObject(), (QJsonObject{{"level", 150},
                                                        {"species", NoSpecies},
                                                        {"name", QJsonValue()},
                                                        {"englishName", QJsonValue()}}));
    // The four chances add up to 140 + 89 + 24 + 3 = 256, the outOf that each entry gives, so the
    // whole share of the table is accounted for.
    QCOMPARE(land0["chances"].toArray(), (QJsonArray{QJsonObject{{"species", 0x24},
                                                                 {"name", "Pidgey"},
                                                                 {"englishName", "Pidgey"},
                                                                 {"chance", 140},
                                                                 {"outOf", 256}},
                                                     QJsonObject{{"species", 0xA5},
                                                                 {"name", "Rattata"},
                                                                 {"englishName", "Rattata"},
                                                                 {"chance", 89},
                                                                 {"outOf", 256}},
                                                     QJsonObject{{"species", 0x05},
                                                                 {"name", "Spearow"},
                                                                 {"englishName", "Spearow"},
                                                                 {"chance", 24},
                                                                 {"outOf", 256}},
                                                     QJsonObject{{"species", NoSpecies},
                                                                 {"name", QJsonValue()},
                                                                 {"englishName", QJsonValue()},
                                                                 {"chance", 3},
                                                                 {"outOf", 256}}}));
}

void TestCliDump::jsonGameAndOnlyMap() {
    // DumpJson's document is indexed directly. The fixture ROM reads as Red, and a builder given
    // '?' yields an empty game string in JSON, where the text form says "not recognised".
    QCOMPARE(DumpJson(Rom().Image())["game"].toString(), "Red");
    QCOMPARE(DumpJson(RomBuilder('?').Image())["game"], QJsonValue(""));
    // The second argument limits the dump to one map. Map 13 still names map 1 in sharedWith
    // although map 1 is not in the output, so sharing is worked out over all maps before
    // filtering.
    const QJsonArray only = DumpJson(Rom().Image(), 13)["maps"].toArray();
    QCOMPARE(only.size(), 1);
    QCOMPARE(only[0]["map"].toInt(), 13);
    QCOMPARE(only[0]["sharedWith"].toArray(), QJsonArray{1});
}

void TestCliDump::textMaps_data() {
    QTest::addColumn<int>("map");
    QTest::addColumn<QStringList>("lines");
    // The lines must match exactly. Offsets are hex with a $ sign, so $D215 is $D200 + 21, and
    // slots count from 1, so "slot 10" is JSON's slots[9].
    QTest::newRow("both, with a code without species")
        << 0
        << QStringList{"Map 0 \"Pallet Town\": pointer 20992, offset $D200",
                       "  Land at $D200: rate 25", "    slot 10: level 150, code 31 (no species)",
                       "  Water at $D215: rate 5", "    slot 1: level 20, Magikarp"};
    // Only some of a map's lines are listed, and textMaps looks each one up anywhere in the
    // output, so their order is not checked here.
    QTest::newRow("land only, shared")
        << 1
        << QStringList{"  Shares table bytes with map 13", "  Land at $D240: rate 10",
                       "  Water at $D255: none"};
    QTest::newRow("water only") << 2
                                << QStringList{"  Land at $D280: none", "  Water at $D281: rate 3"};
    QTest::newRow("neither") << 3 << QStringList{"  Land at $D2C0: none", "  Water at $D2C1: none"};
}

void TestCliDump::textMaps() {
    QFETCH(int, map);
    QFETCH(QStringList, lines);
    // The full dump begins with the game line. The dump of one map must hold every listed line
    // too, so both print a map's lines alike.
    const QStringList all = DumpText(Rom().Image()).split('\n');
    QCOMPARE(all.first(), "Game: Red");
    const QStringList mine = DumpText(Rom().Image(), quint8(map)).split('\n');
    for (const QString& line : lines) {
        QVERIFY2(mine.contains(line), qPrintable(line));
        QVERIFY2(all.contains(line), qPrintable(line));
    }
}

void TestCliDump::textOneMapWhole() {
    const QStringList all = DumpText(Rom().Image()).split('\n');
    // Each map's heading starts with "Map ", and the full text must hold 255 of them, as the JSON
    // array holds 255 entries.
    QCOMPARE(std::count_if(all.begin(), all.end(),
                           [](const QString& l) { return l.startsWith("Map "); }),
             255);
    // An image that is not recognised still prints map 12's name, but reads no table for it. The
    // header lines and a blank line come before the map.
    QCOMPARE(DumpText(RomBuilder('?').Image(), 12), "Game: not recognised\n"
                                                    "Old Rod: none\n"
                                                    "Good Rod: none\n"
                                                    "\n"
                                                    "Map 12 \"Route 1\": past the end of the "
                                                    "pointer table, no tables\n");
    const QString route1 = DumpText(Rom().Image(), 12);
    // The whole text for Route 1 is compared: a header block, a blank line, the map line, ten land
    // slots, then the water and Super Rod lines. Any change of spacing or order fails.
    QCOMPARE(route1, "Game: Red\n"
                     "Old Rod: none\n"
                     "Good Rod: none\n"
                     "\n"
                     "Map 12 \"Route 1\": pointer 20703, offset $D0DF\n"
                     "  Land at $D0DF: rate 25\n"
                     "    slot 1: level 3, Pidgey\n"
                     "    slot 2: level 3, Rattata\n"
                     "    slot 3: level 3, Rattata\n"
                     "    slot 4: level 2, Rattata\n"
                     "    slot 5: level 2, Pidgey\n"
                     "    slot 6: level 3, Pidgey\n"
                     "    slot 7: level 3, Pidgey\n"
                     "    slot 8: level 4, Rattata\n"
                     "    slot 9: level 4, Pidgey\n"
                     "    slot 10: level 5, Pidgey\n"
                     "  Water at $D0F4: none\n"
                     "  Super Rod: none\n");
}

void TestCliDump::sharedWithAnyOverlap_data() {
    QTest::addColumn<int>("map");
    QTest::addColumn<QList<int>>("sharedWith");
    // Sharing counts any overlap of table bytes, not only tables that start at the same offset.
    QTest::newRow("a table that starts inside another") << 0 << QList<int>{1};
    QTest::newRow("the other side") << 1 << QList<int>{0};
    QTest::newRow("a water table behind two pointers") << 2 << QList<int>{4};
    QTest::newRow("no tables, its rate bytes inside another's table") << 3 << QList<int>{};
}

void TestCliDump::sharedWithAnyOverlap() {
    QFETCH(int, map);
    QFETCH(QList<int>, sharedWith);
    // Map 1's land table starts at map 0's slot 4 species; map 3's zero rates lie inside
    // map 2's water table.
    const RomImage image = RomBuilder('R')
                               .Pointer(0, 0xE400)
                               .Block(0xE400, 5, FullSlots())
                               .Pointer(1, 0xE40A)
                               .Pointer(2, 0xE440)
                               .Block(0xE441, 3, {{10, 0x85}})
                               .Pointer(3, 0xE450)
                               .Pointer(4, 0xE440)
                               .Image();
    // Map 0's land table, with rate 5, runs 21 bytes from 0xE400 to 0xE414, so map 1's pointer
    // 0xE40A falls inside it. Maps 2 and 4 share the pointer 0xE440 and its water table from
    // 0xE441 to 0xE455. Map 3 at 0xE450 expects an empty list, so the rate bytes of absent tables
    // overlap nothing.
    QList<int> shared;
    for (const QJsonValue& other : DumpJson(image).object()["maps"][map]["sharedWith"].toArray())
        shared.append(other.toInt(-1));
    QCOMPARE(shared, sharedWith);
}

void TestCliDump::pastTableEnd_data() {
    // The same checks run on the Red, Blue and Yellow cartridge layouts, each with its own EndMap.
    QTest::addColumn<char>("letter");
    QTest::newRow("Red") << 'R';
    QTest::newRow("Blue") << 'B';
    QTest::newRow("Yellow") << 'Y';
}

// From the end marker on, the entries are the bytes after the table: no tables there.
void TestCliDump::pastTableEnd() {
    QFETCH(char, letter);
    const RomImage image = CartridgeRom(letter).Image();
    // EndMap is the map whose pointer is the table's end marker; the text form shows it as $FFFF.
    const int end = Layout(letter).EndMap;
    const QJsonArray maps = DumpJson(image)["maps"].toArray();
    QCOMPARE(maps.size(), 255);
    // The map just before the marker still reads normally, which pins the cut to exactly end.
    QCOMPARE(maps[end - 1]["water"]["present"], QJsonValue(false));
    // Each entry from end up to MapCount - 1 shrinks to three keys, with no pointer, offset or
    // tables.
    for (int m = end; m < MapCount; ++m)
        QCOMPARE(maps[m].toObject(), (QJsonObject{{"map", m},
                                                  {"name", QString::fromUtf8(MapNames[m])},
                                                  {"pastTableEnd", true}}));
    // A dump of map 250 alone gives the same flag, so the filtered dump does not read past the
    // marker either.
    QCOMPARE(DumpJson(image, 250)["maps"][0]["pastTableEnd"], QJsonValue(true));
    const QString text = DumpText(image);
    // tail begins at the end map's heading. Its first entry names the marker, and the next says
    // "past the end", each labelled by MapLabel.
    const QString tail = text.mid(text.indexOf(QStringLiteral("\nMap %1 ").arg(end)));
    QVERIFY(
        tail.startsWith(QStringLiteral("\nMap %1: the end of the pointer table ($FFFF), no tables\n"
                                       "\nMap %2: past the end of the pointer table, no tables\n")
                            .arg(MapLabel(image, end), MapLabel(image, end + 1))));
    // "no tables" appears once for each map from end on, and " at $" would start any Land or Water
    // line, so no table is printed after the marker.
    QCOMPARE(tail.count(QLatin1String("no tables")), MapCount - end);
    QVERIFY(!tail.contains(QLatin1String(" at $")));
    // Past the end of the table that holds, no map is read through it.
    QVERIFY(!DumpJson(Rom().Image())["maps"][254].toObject().contains("land"));
}

// QTEST_APPLESS_MAIN builds a main with no application object, since these tests only call
// DumpJson and DumpText.
QTEST_APPLESS_MAIN(TestCliDump)
#include "tst_cli_dump.moc"
