// The rod tables in the command line: the dump's keys, apply's rules, chances and diff.
#include "apply_changes.h"
#include "apply_refusal.h"
#include "chances.h"
#include "cli_error.h"
#include "diff.h"
#include "dump_json.h"
#include "release_fixture.h"
#include "rod_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace corvessa;

namespace {

// Map numbers used below: map 8 is Cinnabar Island and map 32 is Route 21, as the notes and diff
// text checked later confirm.
constexpr int Cinnabar = 8;
constexpr int Route21 = 32;

// Laid out as on a cartridge: the US header, the wild pointer table and the rods.
RomImage Red() {
    // A US Red image with its wild pointer table at the Red/Blue offset, then the Red/Blue rod
    // tables written at their places.
    RomBuilder rom = ReleaseRom(release_headers::UsRed, PointerTable::RedBlueOffset, 248);
    rods::PutRedBlueRods(rom);
    return rom.Image();
}

RomImage Yellow() {
    RomBuilder rom =
        ReleaseRom(release_headers::UsYellow, PointerTable::YellowOffset, 249, rods::YellowSize);
    // Yellow's rods are written by a separate helper; the dump tests below show that map 23's list
    // in it is shared with no map and its chances are counted out of 256.
    rods::PutYellowRods(rom);
    return rom.Image();
}

// A hack's layout: map 13's land table starts at Route 12's Super Rod group, count byte and all.
RomImage LandOverRods() {
    RomBuilder rom = ReleaseRom(release_headers::UsRed, PointerTable::RedBlueOffset, 248);
    rods::PutRedBlueRods(rom);
    // Only the pointer changes and the rod bytes stay as they are, so the land reader and the rod
    // reader see the same bytes from two sides.
    rom.Pointer(13, rods::LakeGroup);
    return rom.Image();
}

QJsonObject SuperRod(const RomImage& image, int map) {
    // A key missing at any step gives an empty object, which is how maps without a list compare
    // below.
    return DumpJson(image).object()["maps"][map]["superRod"].toObject();
}

QByteArray Changes(const char* json) {
    return QByteArray(json);
}

// Offsets are kept in the order ApplyChanges lists its bytes, so the comparisons below also check
// that order.
QList<qint32> Offsets(const std::vector<ByteChange>& bytes) {
    QList<qint32> offsets;
    for (const ByteChange& change : bytes)
        offsets << change.Offset;
    return offsets;
}

} // namespace

class TestCliRods : public QObject {
    Q_OBJECT
  private slots:
    void dumpKeys();
    void yellowRecordInTheDump();
    void ownDumpChangesNoByte();
    void oneEntryOfASharedGroup();
    void faults_data();
    void faults();
    void chancesAndDiff();
    void tableOverTheRods_data();
    void tableOverTheRods();
};

void TestCliRods::dumpKeys() {
    const QJsonObject root = DumpJson(Red()).object();
    // The Old Rod has a single entry, so its object carries level and species directly, while
    // goodRod and superRod carry slot lists.
    QCOMPARE(root["oldRod"].toObject(), (QJsonObject{{"present", true},
                                                     {"offset", 0xE253},
                                                     {"level", 5},
                                                     {"species", rods::Magikarp},
                                                     {"name", "Magikarp"},
                                                     {"englishName", "Magikarp"}}));
    QCOMPARE(root["goodRod"]["offset"].toInteger(), 0xE27F);
    QCOMPARE(root["goodRod"]["slots"][1]["name"].toString(), "Poliwag");
    // Route 21's list is the Sea group; sharedWith names the other maps that use it (8, 31, 160)
    // and leaves out the map itself.
    const QJsonObject sea = SuperRod(Red(), Route21);
    QCOMPARE(sea["present"].toBool(), true);
    QCOMPARE(sea["offset"].toInteger(), rods::SeaGroup);
    QCOMPARE(sea["sharedWith"].toArray(), (QJsonArray{8, 31, 160}));
    QCOMPARE(sea["slots"][1].toObject(), (QJsonObject{{"level", 15},
                                                      {"species", rods::Staryu},
                                                      {"name", "Staryu"},
                                                      {"englishName", "Staryu"}}));
    // Rod chances are counted over the list's entries: two entries with Tentacool in one give 1
    // out of 2.
    QCOMPARE(sea["chances"][0].toObject(), (QJsonObject{{"species", rods::Tentacool},
                                                        {"name", "Tentacool"},
                                                        {"englishName", "Tentacool"},
                                                        {"chance", 1},
                                                        {"outOf", 2}}));
    // Map 0's list has one entry, so its chance is out of 1.
    QCOMPARE(SuperRod(Red(), 0)["chances"][0]["outOf"].toInt(), 1);
    // Map 12 has no Super Rod list, yet its keys still appear, with present false and an empty
    // slots array.
    QCOMPARE(SuperRod(Red(), 12)["present"].toBool(), false);
    QCOMPARE(SuperRod(Red(), 12)["slots"].toArray(), QJsonArray());
    // An image without rod tables says so.
    const QJsonObject none = DumpJson(RomBuilder('R').Image()).object();
    QCOMPARE(none["oldRod"]["present"].toBool(), false);
    QCOMPARE(none["goodRod"]["slots"].toArray(), QJsonArray());
}

void TestCliRods::yellowRecordInTheDump() {
    // This list begins 9 bytes into Yellow's Super Rod data, shares with no map, and its chances
    // are out of 256: Psyduck at 102.
    const QJsonObject lake = SuperRod(Yellow(), 23);
    QCOMPARE(lake["offset"].toInteger(), rods::YellowUs.SuperRod + 9);
    QCOMPARE(lake["sharedWith"].toArray(), QJsonArray());
    QCOMPARE(lake["slots"][3]["name"].toString(), "Horsea");
    QCOMPARE(lake["chances"][0].toObject(), (QJsonObject{{"species", rods::Psyduck},
                                                         {"name", "Psyduck"},
                                                         {"englishName", "Psyduck"},
                                                         {"chance", 102},
                                                         {"outOf", 256}}));
}

void TestCliRods::ownDumpChangesNoByte() {
    // A land table over the rods, too: what does not change there may stand.
    for (const RomImage& image : {Red(), Yellow(), LandOverRods()}) {
        const AppliedChanges applied = ApplyChanges(image, DumpJson(image).toJson());
        QVERIFY(applied.Bytes.empty());
        QVERIFY(applied.Notes.isEmpty());
    }
}

// Exactly the entry's two bytes; the other maps of the group are named, and show it.
void TestCliRods::oneEntryOfASharedGroup() {
    // An empty object leaves entry 1 as it is. Entry 2 follows the one-byte count and entry 1's
    // two bytes, so its level and species are SeaGroup + 3 and + 4.
    const RomImage image = Red();
    const AppliedChanges applied =
        ApplyChanges(image, Changes(R"({"maps": [{"map": 32, "superRod": {"slots": [{},
                           {"level": 30, "name": "Starmie"}]}}]})"));
    QCOMPARE(Offsets(applied.Bytes), (QList<qint32>{rods::SeaGroup + 3, rods::SeaGroup + 4}));
    // One note for each other map of the group, in rising order (8, 31, 160); the edited map 32
    // gets none.
    QCOMPARE(applied.Notes.size(), 3);
    QVERIFY(applied.Notes[0].contains("map 8 \"Cinnabar Island\""));
    QVERIFY(applied.Notes[2].contains("map 160 \"Seafoam Islands (3)\""));
    // Each of the four maps reads the new entry back through a fresh dump of the applied image.
    for (int map : {Cinnabar, 31, 32, 160})
        QCOMPARE(SuperRod(applied.Image, map)["slots"][1]["name"].toString(), "Starmie");

    const AppliedChanges old = ApplyChanges(
        image, Changes(R"({"oldRod": {"level": 7}, "goodRod": {"slots": [{}, {"species": 47}]},
                           "maps": []})"));
    // The Old Rod's level byte is one past its offset $E253; the Good Rod's second species lands
    // at $E282, three past $E27F.
    QCOMPARE(Offsets(old.Bytes), (QList<qint32>{0xE254, 0xE282}));
}

void TestCliRods::faults_data() {
    QTest::addColumn<bool>("yellow");
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QString>("message");
    // Levels must lie from 0 to 100; the message names the map, the rod, the slot counted from 1,
    // and the field.
    QTest::newRow("level above 100")
        << false << Changes(R"({"maps": [{"map": 0, "superRod": {"slots": [{"level": 101}]}}]})")
        << "map 0, superRod, slot 1, level: 101 is not a level from 0 to 100";
    // Run on Yellow: code 31 has no entry in the species table.
    QTest::newRow("code without a species")
        << true << Changes(R"({"maps": [{"map": 23, "superRod": {"slots": [{"species": 31}]}}]})")
        << "map 23, superRod, slot 1, species: 31 is not a species code of the species table";
    // Map 0's list has one entry, and entry counts are never changed, so two are refused.
    QTest::newRow("an entry more")
        << false << Changes(R"({"maps": [{"map": 0, "superRod": {"slots": [{}, {}]}}]})")
        << "map 0, superRod, slots: 2 entries where the table has 1; no entry is ever added or "
           "removed";
    // Map 12 has no list at all, so even one empty entry is refused.
    QTest::newRow("a list the map lacks")
        << false << Changes(R"({"maps": [{"map": 12, "superRod": {"slots": [{}]}}]})")
        << "map 12, superRod, slots: 1 entries for a table the image does not have; no entry is "
           "ever added or removed";
    // Maps 31 and 8 share the list at $E980, so conflicting requests for it are refused, naming
    // the maps in request order.
    QTest::newRow("a group's maps disagree")
        << false << Changes(R"({"maps": [{"map": 31, "superRod": {"slots": [{"level": 20}]}},
                               {"map": 8, "superRod": {"slots": [{"level": 21}]}}]})")
        << "maps 31 and 8: they share the Super Rod list at $E980 but ask for different entries";
    QTest::newRow("a third Good Rod entry")
        << false << Changes(R"({"goodRod": {"slots": [{}, {}, {}]}, "maps": []})")
        << "goodRod, slots: 3 entries where the table has 2; no entry is ever added or removed";
    QTest::newRow("Old Rod of a Pokémon not in the table")
        << false << Changes(R"({"oldRod": {"name": "Agumon"}, "maps": []})")
        << "oldRod, name: \"Agumon\" is not a species name";
    // Species 36 reads as Pidgey, so pairing it with the name Pikachu is refused.
    QTest::newRow("species and name disagree")
        << false << Changes(R"({"goodRod": {"slots": [{"species": 36, "name": "Pikachu"}]},
                               "maps": []})")
        << "goodRod, slot 1: species 36 (Pidgey) and name \"Pikachu\" disagree";
    // 1e300 fits no integer; the message prints the value as the parsed double's text.
    QTest::newRow("a level too large for a whole number")
        << false << Changes(R"({"oldRod": {"level": 1e300}, "maps": []})")
        << "oldRod, level: 1e+300 is not a level from 0 to 100";
}

void TestCliRods::faults() {
    QFETCH(bool, yellow);
    QFETCH(QByteArray, changes);
    QFETCH(QString, message);
    QCOMPARE(ApplyRefusal(yellow ? Yellow() : Red(), changes), message);
}

void TestCliRods::chancesAndDiff() {
    // Cinnabar's Super Rod list has two entries, so its chances print as n/2.
    const QString chances = ChancesText(Red(), Cinnabar);
    QVERIFY2(chances.contains("Super Rod:\n"
                              "  Tentacool                 1/2   50.0%\n"
                              "  Staryu                    1/2   50.0%\n"),
             qPrintable(chances));
    // Yellow's map 23 counts out of 256: 102/256 is 39.8%.
    QVERIFY(ChancesText(Yellow(), 23).contains("  Psyduck                 102/256   39.8%\n"));
    const AppliedChanges applied =
        ApplyChanges(Red(), Changes(R"({"oldRod": {"level": 7}, "maps": [{"map": 8, "superRod":
                           {"slots": [{"level": 16}]}}]})"));
    // Every map of the group shows the entry; the rod bytes are no bytes outside the tables.
    const QString entry = "  super rod entry 1: level 15, Tentacool -> level 16, Tentacool\n";
    // The Old Rod edit heads the diff under Rods. The group edit, made through map 8, appears
    // under each of the four maps that share it, and no outside-the-tables line appears.
    QCOMPARE(DiffText(Red(), applied.Image),
             "Rods\n  old rod: level 5, Magikarp -> level 7, Magikarp\n"
             "Map 8 \"Cinnabar Island\"\n" +
                 entry + "Map 31 \"Route 20\"\n" + entry + "Map 32 \"Route 21\"\n" + entry +
                 "Map 160 \"Seafoam Islands (3)\"\n" + entry);
}

// Neither the land table nor the rod list may change where they share bytes: each commit would
// undo the other's edit, and a rate would rewrite the group's count.
void TestCliRods::tableOverTheRods_data() {
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QString>("message");
    // Map 13's land table starts at the group's count byte, $E9A0, so its rate is that count.
    QTest::newRow("the rate over the count")
        << Changes(R"({"maps": [{"map": 13, "land": {"rate": 5}}]})")
        << "map 13, land: its table at $E9A0 shares bytes with the rod tables, so it cannot "
           "change";
    // Map 13's land slots lie over the group's entries.
    QTest::newRow("a slot over an entry")
        << Changes(R"({"maps": [{"map": 13, "land": {"slots": [{"level": 40}]}}]})")
        << "map 13, land: its table at $E9A0 shares bytes with the rod tables, so it cannot "
           "change";
    // Map 23's list is the group, and its entry 1 at $E9A1, one past the count, falls inside map
    // 13's land table; the change is refused from the rod side as well.
    QTest::newRow("an entry inside the land table")
        << Changes(R"({"maps": [{"map": 23, "superRod": {"slots": [{"level": 40}]}}]})")
        << "the rod entry at $E9A1 lies in the land table of map 13, so it cannot change";
}

void TestCliRods::tableOverTheRods() {
    QFETCH(QByteArray, changes);
    QFETCH(QString, message);
    QCOMPARE(ApplyRefusal(LandOverRods(), changes), message);
}

QTEST_APPLESS_MAIN(TestCliRods)
#include "tst_cli_rods.moc"
