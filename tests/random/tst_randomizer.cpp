/*
 * Runs Randomize end to end on built cartridge images and checks the bytes it writes. Each test
 * parses a settings string, randomizes with a seed, and pairs every wild table collected from the
 * original image with the slot bytes now found at the same offsets. Helpers in the anonymous
 * namespace rebuild what the settings allow (AllowOnly writes a ban list, Allowed inverts it) and
 * mirror the fixture's base totals and types. The checks can therefore recompute which species and
 * strength windows were legal. The tests cover the mode rules, which bytes may change, option
 * constraints, catch-em-all coverage, refusal messages, determinism, rod tables, skipped tables
 * and the spoiler log.
 */
#include "cartridge_fixture.h"
#include "code_fixture.h"
#include "core_error.h"
#include "randomizer.h"
#include "species/species_table.h"
#include "spoiler_log.h"

#include <QTest>
#include <map>
#include <set>

using namespace corvessa;
using namespace cartridge_fixture;

namespace {

// "ban=..." for every species but these.
QString AllowOnly(const std::set<int>& allowed) {
    QStringList banned;
    // Walks every dex from 1 to DexCount. For example, allowed {1..70} bans 71 through DexCount,
    // and an empty set bans every species.
    for (int dex = 1; dex <= DexCount; ++dex) {
        if (!allowed.count(dex))
            banned << QString::number(dex);
    }
    // The leading comma lets the result be appended straight onto a settings string.
    return QStringLiteral(",ban=") + banned.join(QLatin1Char('+'));
}

// Both ends are inclusive, so Range(10, 30) holds 21 species, and from > to gives an empty set.
std::set<int> Range(int from, int to) {
    std::set<int> dexes;
    for (int dex = from; dex <= to; ++dex)
        dexes.insert(dex);
    return dexes;
}

int Dex(quint8 code) {
    // A code that names no species gives -1, so checks of `>= 1` catch slot bytes that are no
    // species.
    return FindSpeciesIndex(code).value_or(-1);
}

// The fixture's types: made up, but for the three entries as on the cartridges.
bool HasType(int dex, quint8 type) {
    if (dex == 1)
        return type == 0x16 || type == 0x03;
    if (dex >= 150)
        return type == 0x18;
    const auto entry = stats_fixture::MadeUp(dex);
    return entry.Type1 == type || entry.Type2 == type;
}

// Mirrors the fixture's base stat totals. Most dexes get 150 + 3 * dex, so dex 16 gives 198, dex
// 19 gives 207, and dex 28 and 29 give 234 and 237.
int Total(int dex) {
    if (dex == 1)
        return 253;
    if (dex == 150)
        return 590;
    return dex == 151 ? 500 : 150 + 3 * dex;
}

// The tables of both images, by offset: what was there, and what is there now.
struct Compared {
    WildTable Before;
    EncounterBlock After;
};

// Tables are collected only from the original image, so order, offsets and slot counts are those
// of Before. Slots past table.Slots keep the original block's values.
std::vector<Compared> Compare(const RomImage& before, const RomImage& after) {
    std::vector<Compared> tables;
    for (const WildTable& table : CollectWildTables(before).Tables) {
        EncounterBlock now = table.Block;
        for (int i = 0; i < table.Slots; ++i) {
            // Reads one byte as unsigned at an offset taken from the original table. This holds
            // because the randomized image keeps the size, which onlySlotBytesChange checks.
            const auto at = [&](qint32 offset) { return quint8(after.Data().at(offset)); };
            now.SetSlot(i, {at(table.LevelAt[size_t(i)]), at(table.SpeciesAt[size_t(i)])});
        }
        tables.push_back({table, now});
    }
    return tables;
}

// Keeps what Randomize reported (Result) beside the bytes it actually wrote (Tables), so a test
// can check one against the other.
struct Run {
    RomImage Before;
    RandomizeResult Result;
    std::vector<Compared> Tables;
};

// FromText throws CoreError on bad text before Randomize runs. The seed defaults to 42.
Run RunOn(const RomImage& image, const QString& settings, quint64 seed = 42) {
    RandomizeResult result = Randomize(image, seed, RandomizeSettings::FromText(settings));
    std::vector<Compared> tables = Compare(image, result.Image);
    return {image, std::move(result), std::move(tables)};
}

Run RunOnCartridge(const QString& settings, quint64 seed = 42) {
    return RunOn(MakeCartridge().Rom.Image(), settings, seed);
}

// True when every pair of slots that held the same species still does, and every pair that
// differed still differs, so the species were mapped one to one within the table. All Slots ×
// Slots pairs are compared: 100 for a ten-slot table.
bool KeepsStructure(const Compared& table) {
    for (int i = 0; i < table.Before.Slots; ++i) {
        for (int j = 0; j < table.Before.Slots; ++j) {
            const bool wasSame =
                table.Before.Block.Slot(i).Species == table.Before.Block.Slot(j).Species;
            if (wasSame != (table.After.Slot(i).Species == table.After.Slot(j).Species))
                return false;
        }
    }
    return true;
}

// The narrowest window, 10% and widened by 5, that holds an allowed species.
int WindowFor(int oldDex, const std::set<int>& allowed) {
    for (int percent = 10;; percent += 5) {
        for (int dex : allowed) {
            if (std::abs(Total(dex) - Total(oldDex)) * 100 <= Total(oldDex) * percent)
                return percent;
        }
    }
}

// Starts from every dex, then removes the bans and, with NoLegendaries, five fixed dexes. A
// legendary left out of the ban list is still not allowed.
std::set<int> Allowed(const RandomizeSettings& settings) {
    std::set<int> allowed = Range(1, DexCount);
    for (int dex : settings.Banned)
        allowed.erase(dex);
    if (settings.NoLegendaries)
        for (int dex : {144, 145, 146, 150, 151})
            allowed.erase(dex);
    return allowed;
}

// Turns a CoreError into its message and a normal return into "no error", so a refusal test
// compares one string.
QString Message(const std::function<void()>& run) {
    try {
        run();
    } catch (const CoreError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

} // namespace

// Each slot with a `_data` twin runs once per row of its table.
class TestRandomizer : public QObject {
    Q_OBJECT
  private slots:
    void modesKeepTheirRule_data();
    void modesKeepTheirRule();
    void onlySlotBytesChange_data();
    void onlySlotBytesChange();
    void optionsHoldTheirConstraint_data();
    void optionsHoldTheirConstraint();
    void strengthWidensUntilOneFits();
    void catchEmAllPlacesEverySpeciesWhereItCanBeCaught_data();
    void catchEmAllPlacesEverySpeciesWhereItCanBeCaught();
    void settingsTheImageCannotMeet_data();
    void settingsTheImageCannotMeet();
    void sameSeedSameBytes();
    void rodTablesAreDrawnLikeTheOthers_data();
    void rodTablesAreDrawnLikeTheOthers();
    void tablesLeftAlone();
    void logListsEveryTable();
};

void TestRandomizer::modesKeepTheirRule_data() {
    QTest::addColumn<QString>("settings");
    QTest::newRow("slots") << "v1,slots,tables=land+water";
    QTest::newRow("area") << "v1,area,tables=land+water";
    QTest::newRow("area, similar strength") << "v1,area,similar-strength,tables=land+water";
    QTest::newRow("global") << "v1,global,tables=land+water";
    QTest::newRow("global, similar strength, few species")
        << "v1,global,similar-strength,tables=land+water" + AllowOnly(Range(30, 50));
}

void TestRandomizer::modesKeepTheirRule() {
    QFETCH(QString, settings);
    const RandomizeMode mode = RandomizeSettings::FromText(settings).Mode;
    const Run run = RunOnCartridge(settings);
    // The default cartridge yields nine tables with land and water.
    QCOMPARE(int(run.Tables.size()), 9);
    std::map<int, int> mapping;
    std::set<int> targets;
    int tablesBroken = 0;
    for (const Compared& table : run.Tables) {
        // The rate byte of every table must survive.
        QCOMPARE(table.After.Rate(), table.Before.Block.Rate());
        tablesBroken += !KeepsStructure(table);
        for (int i = 0; i < MaxSlots; ++i) {
            const int before = Dex(table.Before.Block.Slot(i).Species);
            const int after = Dex(table.After.Slot(i).Species);
            QVERIFY2(after >= 1, qPrintable(QString::number(table.After.Slot(i).Species)));
            QCOMPARE(table.After.Slot(i).Level, table.Before.Block.Slot(i).Level);
            // In global mode the mapping must be a function: the same old species always gets the
            // same new one. It must also be one to one: the first time an old species is seen, its
            // target must not already be taken.
            if (mode == RandomizeMode::Global) {
                QVERIFY(!mapping.count(before) || mapping[before] == after);
                if (!mapping.count(before))
                    QVERIFY2(targets.insert(after).second, "two species map to one");
                mapping[before] = after;
            }
        }
    }
    // Slots mode draws each slot alone, so with seed 42 at least one of the nine tables must lose
    // its structure. Every other mode must keep all nine.
    if (mode == RandomizeMode::Slots)
        QVERIFY(tablesBroken > 0);
    else
        QCOMPARE(tablesBroken, 0);
}

void TestRandomizer::onlySlotBytesChange_data() {
    QTest::addColumn<char>("letter");
    // withRods asks MakeCartridge for an image that also holds rod tables.
    QTest::addColumn<bool>("withRods");
    QTest::addColumn<QString>("settings");
    QTest::newRow("Red, slots, levels") << 'R' << false << "v1,slots,levels=50,tables=land+water";
    QTest::newRow("Blue, area, catch-em-all")
        << 'B' << false << "v1,area,catch-em-all,tables=land+water" + AllowOnly(Range(1, 20));
    QTest::newRow("Yellow, global, levels")
        << 'Y' << false << "v1,global,levels=100,tables=land+water";
    QTest::newRow("Red with rods, slots, levels, all tables")
        << 'R' << true << "v1,slots,levels=50,tables=land+water+rods";
    QTest::newRow("Blue with rods, area, rods only") << 'B' << true << "v1,area,tables=rods";
    QTest::newRow("Yellow with rods, global, levels, all tables")
        << 'Y' << true << "v1,global,levels=100,tables=land+water+rods";
}

void TestRandomizer::onlySlotBytesChange() {
    QFETCH(char, letter);
    QFETCH(bool, withRods);
    QFETCH(QString, settings);
    const RandomizeSettings parsed = RandomizeSettings::FromText(settings);
    const RomImage image = MakeCartridge(letter, withRods).Rom.Image();
    const Run run = RunOn(image, settings);
    std::set<qint32> slotBytes;
    for (const Compared& table : run.Tables) {
        // Every collected table lies before the letter's end map, and a table with no maps passes.
        QVERIFY(table.Before.Maps.empty() || table.Before.Maps.front() < EndMapOf(letter));
        // Land and water tables both count as drawn when either is chosen, so slotBytes may hold
        // more offsets than change. It is an upper bound.
        const bool drawn = IsRod(table.Before.Kind) ? parsed.Rods : parsed.Land || parsed.Water;
        if (!drawn)
            continue;
        for (int i = 0; i < table.Before.Slots; ++i)
            slotBytes.insert({table.Before.LevelAt[size_t(i)], table.Before.SpeciesAt[size_t(i)]});
    }
    const QByteArray& before = image.Data();
    const QByteArray& after = run.Result.Image.Data();
    QCOMPARE(after.size(), before.size());
    int changed = 0;
    for (qsizetype at = 0; at < before.size(); ++at) {
        if (before[at] != after[at]) {
            // Any differing byte outside the drawn slots fails, printing its offset in hex.
            QVERIFY2(slotBytes.count(qint32(at)), qPrintable(QString::number(at, 16)));
            ++changed;
        }
    }
    // Guards against a run that changes almost nothing: more than 20 bytes with land, more than 5
    // otherwise.
    QVERIFY(changed > (parsed.Land ? 20 : 5));
    // The reported count must equal the counted differing bytes, so a slot redrawn to the byte it
    // already held is not counted.
    QCOMPARE(run.Result.ChangedBytes, changed);
    // The block behind the first entry past the end marker reads as a table, and stays.
    QCOMPARE(after.mid(PastEndBlock, MaxBlockSize), before.mid(PastEndBlock, MaxBlockSize));
}

void TestRandomizer::optionsHoldTheirConstraint_data() {
    QTest::addColumn<QString>("settings");
    QTest::newRow("similar strength, slots") << "v1,slots,similar-strength,tables=land+water";
    QTest::newRow("similar strength, area, few species")
        << "v1,area,similar-strength,tables=land+water" + AllowOnly(Range(60, 80));
    // Allowed removes the legendaries again, so only 1, 2, 3, 4, 7 and 25 may be drawn here.
    QTest::newRow("no legendaries") << "v1,area,no-legendaries,tables=land+water" +
                                           AllowOnly({1, 2, 3, 4, 7, 25, 144, 145, 146, 150, 151});
    QTest::newRow("ban") << "v1,slots,tables=land+water" + AllowOnly({5, 50, 150});
    QTest::newRow("type themes, area") << "v1,area,type-themes,tables=land+water";
    QTest::newRow("type themes, slots, similar strength")
        << "v1,slots,type-themes,similar-strength,tables=land+water";
    QTest::newRow("levels 30") << "v1,area,levels=30,tables=land+water";
    QTest::newRow("levels 100, land only") << "v1,slots,levels=100,tables=land";
    QTest::newRow("water only") << "v1,slots,tables=water";
}

void TestRandomizer::optionsHoldTheirConstraint() {
    QFETCH(QString, settings);
    const RandomizeSettings parsed = RandomizeSettings::FromText(settings);
    const std::set<int> allowed = Allowed(parsed);
    const Run run = RunOnCartridge(settings);
    // Result.Tables lists only drawn tables. Of the nine, seven are land and two water, so land
    // only gives 7 entries and water only 2.
    QCOMPARE(run.Result.Tables.size(),
             run.Tables.size() - (parsed.Land ? 0 : 7) - (parsed.Water ? 0 : 2));
    // r advances only on included tables. This relies on Result.Tables following
    // CollectWildTables' order.
    for (size_t t = 0, r = 0; t < run.Tables.size(); ++t) {
        const Compared& table = run.Tables[t];
        const bool included = table.Before.Kind == TableKind::Land ? parsed.Land : parsed.Water;
        if (!included) {
            QCOMPARE(table.After, table.Before.Block);
            continue;
        }
        const std::optional<quint8> type = run.Result.Tables[r++].Type;
        // A table has a type exactly when TypeThemes is on.
        QCOMPARE(type.has_value(), parsed.TypeThemes);
        for (int i = 0; i < MaxSlots; ++i) {
            const EncounterSlot was = table.Before.Block.Slot(i);
            const EncounterSlot now = table.After.Slot(i);
            QVERIFY2(allowed.count(Dex(now.Species)), qPrintable(SpeciesName(Dex(now.Species))));
            // The window is recomputed from what the randomizer could have picked: allowed
            // species, minus, in area mode, the other species this table drew, minus those without
            // the table's type. The new total must lie within the narrowest window holding one of
            // them.
            if (parsed.SimilarStrength) {
                // In area mode the other species the table drew were not candidates.
                std::set<int> left = allowed;
                for (int j = 0; j < MaxSlots && parsed.Mode == RandomizeMode::Area; ++j) {
                    if (table.After.Slot(j).Species != now.Species)
                        left.erase(Dex(table.After.Slot(j).Species));
                }
                std::erase_if(left, [&](int dex) { return type && !HasType(dex, *type); });
                const int window = WindowFor(Dex(was.Species), left);
                QVERIFY(std::abs(Total(Dex(now.Species)) - Total(Dex(was.Species))) * 100 <=
                        Total(Dex(was.Species)) * window);
            }
            if (type)
                QVERIFY(HasType(Dex(now.Species), *type));
            // Levels above 100 are kept. Others must lie within p percent, rounded to nearest and
            // clamped to 1..100: level 3 with p 30 may become 2 to 4, since (210 + 50) / 100 = 2
            // and (390 + 50) / 100 = 4.
            const int p = parsed.LevelPercent;
            if (was.Level > 100)
                QCOMPARE(now.Level, was.Level);
            else {
                QVERIFY(now.Level >= std::max(1, (was.Level * (100 - p) + 50) / 100));
                QVERIFY(now.Level <= std::min(100, (was.Level * (100 + p) + 50) / 100));
            }
        }
    }
}

// Pidgey (198) and Rattata (207) of Route 1 with every species from 5 to 27 banned: no
// species lies within 10% or 15% of Pidgey, and at 20% four do; Rattata finds two at 15%.
void TestRandomizer::strengthWidensUntilOneFits() {
    std::set<int> allowed = Range(1, DexCount);
    for (int dex = 5; dex <= 27; ++dex)
        allowed.erase(dex);
    // Twenty seeds keep the result from hinging on one lucky draw.
    for (quint64 seed = 0; seed < 20; ++seed) {
        const Run run =
            RunOnCartridge("v1,area,similar-strength,tables=land" + AllowOnly(allowed), seed);
        // Route 1, map 12, is the first table collected.
        const Compared& route1 = run.Tables.front();
        QCOMPARE(route1.Before.Maps.front(), 12);
        for (int i = 0; i < MaxSlots; ++i) {
            const int now = Dex(route1.After.Slot(i).Species);
            // The table's two old species need different windows, so each kind of slot is checked
            // against its own candidates.
            if (route1.Before.Block.Slot(i).Species == 0x24)
                QVERIFY2(now == 3 || now == 4 || now == 28 || now == 29,
                         qPrintable(QString::number(now)));
            else
                QVERIFY2(now == 28 || now == 29, qPrintable(QString::number(now)));
        }
    }
}

void TestRandomizer::catchEmAllPlacesEverySpeciesWhereItCanBeCaught_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("species");
    QTest::newRow("slots, 70 species in 80 slots")
        << "v1,slots,catch-em-all,tables=land+water" + AllowOnly(Range(1, 70)) << 70;
    // Exactly as many as the reachable tables have places: none may go to the bad map.
    QTest::newRow("area, 27 species in 27 places")
        << "v1,area,catch-em-all,tables=land+water" + AllowOnly(Range(101, 127)) << 27;
    QTest::newRow("slots, type themes")
        << "v1,slots,type-themes,catch-em-all,tables=land+water" + AllowOnly(Range(1, 45)) << 45;
    // Range(10, 30) holds 21 species.
    QTest::newRow("area, similar strength")
        << "v1,area,similar-strength,catch-em-all,tables=land+water" + AllowOnly(Range(10, 30))
        << 21;
    // The rods add ten places: the Old Rod's one, the Good Rod's two, and the groups' 2, 1, 4.
    QTest::newRow("area with rods, 37 species in 37 places")
        << "v1,area,catch-em-all,tables=land+water+rods" + AllowOnly(Range(101, 137)) << 37;
}

void TestRandomizer::catchEmAllPlacesEverySpeciesWhereItCanBeCaught() {
    QFETCH(QString, settings);
    QFETCH(int, species);
    const bool withRods = RandomizeSettings::FromText(settings).Rods;
    // Three seeds, so coverage does not depend on one draw.
    for (quint64 seed : {1, 42, 1000}) {
        const Run run = RunOn(MakeCartridge('R', withRods).Rom.Image(), settings, seed);
        std::set<int> caught;
        for (const Compared& table : run.Tables) {
            // Only reachable tables count as places a species can be caught.
            if (!table.Before.Reachable)
                continue;
            for (int i = 0; i < table.Before.Slots; ++i)
                caught.insert(Dex(table.After.Slot(i).Species));
        }
        // Caught must equal the allowed set exactly: every allowed species appears, and nothing
        // outside it.
        QCOMPARE(caught, Allowed(RandomizeSettings::FromText(settings)));
        QCOMPARE(int(caught.size()), species);
    }
}

void TestRandomizer::settingsTheImageCannotMeet_data() {
    std::set<int> MewtwoAnd10To60 = Range(10, 60);
    MewtwoAnd10To60.insert(150);
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("message");
    // All 151 species are allowed, but area mode gives only 27 places.
    QTest::newRow("catch-em-all, too few places")
        << "v1,area,catch-em-all,tables=land+water"
        << "--catch-em-all needs a place for each of the 151 allowed species, but the reachable "
           "tables have only 27 (in area mode, one for each different species of a table)";
    QTest::newRow("catch-em-all, Mewtwo too strong")
        << "v1,slots,similar-strength,catch-em-all,tables=land+water" + AllowOnly(MewtwoAnd10To60)
        << "--catch-em-all cannot place Mewtwo (total 590): with --similar-strength no reachable "
           "slot holds a species whose base stat total is within 10% of theirs (the window widens "
           "only for a slot where no species at all is)";
    // Only 4 species are allowed, but one table has 5 different species to map apart.
    QTest::newRow("area, fewer species than a table has")
        << "v1,area,tables=land" + AllowOnly({1, 2, 3, 4})
        << "--mode area gives each of the 5 different species of the land table of map 51 "
           "\"Viridian Forest\" a different new one, but only 4 are allowed";
    // Global needs one target per distinct species: 19 appear and 10 are allowed.
    QTest::newRow("global, fewer species than appear")
        << "v1,global,tables=land+water" + AllowOnly(Range(1, 10))
        << "--mode global maps the 19 species of the chosen tables one to one, but only 10 are "
           "allowed";
    QTest::newRow("type themes, no type with enough species")
        << "v1,area,type-themes,tables=land+water" + AllowOnly({1, 2, 3, 4, 5})
        << "--type-themes: no type has 5 allowed species for the land table of map 51 "
           "\"Viridian Forest\", whose 5 different species must each become a different one";
}

void TestRandomizer::settingsTheImageCannotMeet() {
    QFETCH(QString, settings);
    QFETCH(QString, message);
    // Every row runs on the default cartridge with seed 42 and compares the whole message.
    const RomImage image = MakeCartridge().Rom.Image();
    QCOMPARE(Message([&] { Randomize(image, 42, RandomizeSettings::FromText(settings)); }),
             message);
}

void TestRandomizer::sameSeedSameBytes() {
    const QString settings =
        "v1,slots,type-themes,catch-em-all,levels=20,tables=land+water" + AllowOnly(Range(1, 45));
    // The same seed twice must give identical bytes, and seed 8 must give different ones.
    const QByteArray first = RunOnCartridge(settings, 7).Result.Image.Data();
    QCOMPARE(RunOnCartridge(settings, 7).Result.Image.Data(), first);
    QVERIFY(RunOnCartridge(settings, 8).Result.Image.Data() != first);
    // Route 1 is drawn first: Pidgey takes draw 1 of 151 species, Rattata draw 2 of the 150
    // left, from the species stream of seed 42. Fixed for every machine and build.
    const Run plain = RunOnCartridge("v1,area,tables=land+water", 42);
    QList<int> route1;
    for (int i = 0; i < MaxSlots; ++i)
        route1 << Dex(plain.Tables.front().After.Slot(i).Species);
    // Pins the exact draw for seed 42, so any change to the random stream or draw order shows
    // here.
    QCOMPARE(route1, (QList<int>{67, 99, 99, 99, 67, 67, 67, 99, 67, 67}));
    // Levels draw from a stream of their own: the species stay those of the plain run.
    const Run levels = RunOnCartridge("v1,area,levels=20,tables=land+water", 42);
    // Every table's species must match the plain run slot for slot.
    for (size_t t = 0; t < plain.Tables.size(); ++t) {
        for (int i = 0; i < MaxSlots; ++i)
            QCOMPARE(levels.Tables[t].After.Slot(i).Species, plain.Tables[t].After.Slot(i).Species);
    }
}

void TestRandomizer::rodTablesAreDrawnLikeTheOthers_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("rodTables");
    // rodTables is how many rod tables Result lists as drawn: 5 for R, 4 for Y, and 0 when rods
    // are not chosen.
    QTest::newRow("Red, area") << 'R' << "v1,area,tables=land+water+rods" << 5;
    QTest::newRow("Red, global") << 'R' << "v1,global,tables=land+water+rods" << 5;
    QTest::newRow("Red, slots, rods only") << 'R' << "v1,slots,tables=rods" << 5;
    QTest::newRow("Yellow, area") << 'Y' << "v1,area,tables=land+water+rods" << 4;
    QTest::newRow("Red, land and water only") << 'R' << "v1,area,tables=land+water" << 0;
}

void TestRandomizer::rodTablesAreDrawnLikeTheOthers() {
    QFETCH(char, letter);
    QFETCH(QString, settings);
    QFETCH(int, rodTables);
    const RandomizeSettings parsed = RandomizeSettings::FromText(settings);
    const Run run = RunOn(MakeCartridge(letter, true).Rom.Image(), settings);
    // Counts drawn rod tables from what Randomize reports, not from the bytes.
    const auto drawn = std::count_if(run.Result.Tables.begin(), run.Result.Tables.end(),
                                     [](const RandomizedTable& t) { return IsRod(t.Table.Kind); });
    QCOMPARE(int(drawn), rodTables);
    std::map<int, int> mapping;
    for (const Compared& table : run.Tables) {
        const bool rod = IsRod(table.Before.Kind);
        const bool included = rod ? parsed.Rods : parsed.Land || parsed.Water;
        if (!included) {
            QCOMPARE(table.After, table.Before.Block);
            continue;
        }
        // Every drawn rod table must be reachable.
        QVERIFY(!rod || table.Before.Reachable);
        if (parsed.Mode != RandomizeMode::Slots)
            QVERIFY(KeepsStructure(table));
        for (int i = 0; i < table.Before.Slots; ++i) {
            const EncounterSlot was = table.Before.Block.Slot(i);
            const EncounterSlot now = table.After.Slot(i);
            QCOMPARE(now.Level, was.Level);
            QVERIFY(Dex(now.Species) >= 1);
            // Global mapping here spans land, water and rod tables together. Only consistency is
            // checked, not one-to-one.
            if (parsed.Mode == RandomizeMode::Global) {
                QVERIFY(!mapping.count(Dex(was.Species)) ||
                        mapping[Dex(was.Species)] == Dex(now.Species));
                mapping[Dex(was.Species)] = Dex(now.Species);
            }
        }
    }
    if (letter == 'R' && parsed.Rods) {
        // The sea group that four maps fish from is one table, drawn once for all of them.
        const auto sea = std::find_if(run.Tables.begin(), run.Tables.end(), [](const Compared& t) {
            // The sea group shared by four maps must be collected as one table with all four maps
            // and two slots.
            return t.Before.Kind == TableKind::SuperRod && t.Before.Offset == rods::SeaGroup;
        });
        QVERIFY(sea != run.Tables.end());
        QCOMPARE(sea->Before.Maps, (std::vector<int>{8, 31, 32, 160}));
        QCOMPARE(sea->Before.Slots, 2);
    }
}

// Map 0's land table and map 1's overlap at different starts; map 2's runs past the end;
// map 4's entry is the end marker, so map 5 is never read.
void TestRandomizer::tablesLeftAlone() {
    // The image is 0x10000 bytes, so the block at 0xFFF0 cannot fit.
    RomBuilder rom('R', 0x10000);
    rom.Pointer(0, 0xD200).Block(0xD200, 10, FullSlots());
    rom.Pointer(1, 0xD20A).Block(0xD20A, 10, FullSlots());
    rom.Pointer(2, 0xFFF0).Block(0xFFF0, 10, FullSlots());
    rom.Pointer(3, 0xD300).Block(0xD300, 10, FullSlots());
    code::EndRedTableAt(rom, 4);
    rom.Pointer(5, 0xD400).Block(0xD400, 10, FullSlots());
    // Collection stops at map 4, and only map 3's table survives. Both of map 0's tables are
    // refused for overlapping map 1's land table.
    const WildTables wild = CollectWildTables(rom.Image());
    QCOMPARE(wild.EndMap, 4);
    QCOMPARE(int(wild.Tables.size()), 1);
    QCOMPARE(wild.Tables.front().Maps, std::vector<int>{3});
    QCOMPARE(wild.LeftAlone,
             QStringList({"the land table of map 0 \"Map 0\" at $D200 overlaps the land table of "
                          "map 1 \"Map 1\" at $D20A",
                          "the water table of map 0 \"Map 0\" at $D215 overlaps the land table "
                          "of map 1 \"Map 1\" at $D20A",
                          "the land table of map 2 \"Map 2\" at $FFF0 runs past the end of the "
                          "image"}));
    // The refused blocks and map 5's block behind the end marker must stay byte for byte, while
    // map 3's changes under levels=50.
    const Run run = RunOn(rom.Image(), "v1,slots,levels=50,tables=land+water");
    const QByteArray& after = run.Result.Image.Data();
    for (qint32 at : {0xD200, 0xD20A, 0xFFF0, 0xD400})
        QCOMPARE(after.mid(at, MaxBlockSize), rom.Data().mid(at, MaxBlockSize));
    QVERIFY(after.mid(0xD300, MaxBlockSize) != rom.Data().mid(0xD300, MaxBlockSize));
}

void TestRandomizer::logListsEveryTable() {
    const QString settings = "v1,area,type-themes,tables=land+water";
    const Run run = RunOnCartridge(settings, 42);
    const QString log =
        SpoilerLog(run.Result, "1.2.3", 42, RandomizeSettings::FromText(settings), "Red");
    const QStringList lines = log.split('\n');
    // The header is five lines: name and version, seed, settings, game, and an empty line.
    QCOMPARE(lines.mid(0, 5), QStringList({"Corvessa 1.2.3 randomizer log", "Seed: 42",
                                           "Settings: " + settings, "Game: Red", ""}));
    QVERIFY2(lines[5].startsWith("Map 12 \"Route 1\", land at $D0DF, type "), qPrintable(lines[5]));
    QVERIFY2(lines[6].startsWith("  slot 1: level 3 Pidgey -> level 3 "), qPrintable(lines[6]));
    QVERIFY(
        log.contains(QString("Map 30 \"Route 19\", Map 31 \"Route 20\", water at $%1, type ")
                         .arg(QString::number(MakeCartridge().SharedWaterOffset, 16).toUpper())));
    // Nine tables of ten slots each print one slot line with one arrow.
    QCOMPARE(log.count(QStringLiteral("  slot ")), 10 * 9);
    QCOMPARE(log.count(QStringLiteral(" -> ")), 10 * 9);

    // The rods follow, each with its own slots only.
    const Run rodRun = RunOn(MakeCartridge('R', true).Rom.Image(), "v1,area,tables=rods");
    const QStringList rodLog = SpoilerLog(rodRun.Result, "1.2.3", 42,
                                          RandomizeSettings::FromText("v1,area,tables=rods"), "Red")
                                   .split('\n');
    QCOMPARE(rodLog[5], QStringLiteral("Old Rod at $E253"));
    QVERIFY2(rodLog[6].startsWith("  slot 1: level 5 Magikarp -> level 5 "), qPrintable(rodLog[6]));
    QCOMPARE(rodLog[8], QStringLiteral("Good Rod at $E27F"));
    QVERIFY(rodLog.contains("Map 8 \"Cinnabar Island\", Map 31 \"Route 20\", Map 32 \"Route "
                            "21\", Map 160 \"Seafoam Islands (3)\", Super Rod at $E980"));
    // Old Rod 1, Good Rod 2, then the groups' slots: 10 slot lines in all.
    QCOMPARE(rodLog.filter(QStringLiteral("  slot ")).size(), 1 + 2 + 1 + 2 + 4);
}

QTEST_APPLESS_MAIN(TestRandomizer)
#include "tst_randomizer.moc"
