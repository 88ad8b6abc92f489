/*
 * Tests Randomize with the evolve-by-level and same-stage options on fixture cartridges that hold
 * an evolution table. Each check compares the randomized tables with an EvolutionLines read from
 * the same image with the same item level. Where a slot's species was moved along its line, the
 * result's Drawn list records the species first drawn, and 0 marks a slot kept as drawn. Helpers
 * build ban strings, rewrite slot level and species bytes in place, and catch a CoreError's
 * message. These cover the error cases, the catch-em-all report, the spoiler log, and the refusal
 * of images without an evolution table.
 */
#include "core_error.h"
#include "evolution_lines.h"
#include "lines_fixture.h"
#include "randomizer.h"
#include "species/species_table.h"
#include "species_pool.h"
#include "spoiler_log.h"

#include <QTest>
#include <set>

using namespace corvessa;
using namespace cartridge_fixture;
using lines_fixture::CartridgeWithLines;

namespace {

// Turns an allow-list into the ",ban=" option, appended to a settings string. It bans each dex
// from 1 to DexCount not in the set, joined by '+'. For example, allowed {1,2} gives ",ban=3+4+…".
// An empty set bans every species.
QString AllowOnly(const std::set<int>& allowed) {
    QStringList banned;
    for (int dex = 1; dex <= DexCount; ++dex) {
        if (!allowed.count(dex))
            banned << QString::number(dex);
    }
    return QStringLiteral(",ban=") + banned.join(QLatin1Char('+'));
}

// Maps a slot's species code to its dex number, or -1 when the code names no species.
int Dex(quint8 code) {
    return FindSpeciesIndex(code).value_or(-1);
}

// Reads the lines with the settings' item level, so the checks hold slots to the same stages the
// run used.
EvolutionLines LinesOf(const RomImage& image, const RandomizeSettings& settings) {
    return EvolutionLines(ReadEvolutions(image), settings.ItemEvolutionLevel);
}

// The fixture's types, as the stats fixture makes them up.
bool HasType(int dex, quint8 type) {
    // Dex 1 and dex 150 and up are answered with fixed type codes here rather than MadeUp's entry.
    // The codes are compared as they stand.
    if (dex == 1)
        return type == 0x16 || type == 0x03;
    if (dex >= 150)
        return type == 0x18;
    const auto entry = stats_fixture::MadeUp(dex);
    return entry.Type1 == type || entry.Type2 == type;
}

// Returns the CoreError message a run throws, or "no error" when it returns normally. Other
// exceptions are not caught.
QString Message(const std::function<void()>& run) {
    try {
        run();
    } catch (const CoreError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

// The cartridge with its lines, and Route 3's slot at level 150 brought to level:
// otherwise every species could stand there.
RomImage CartridgeTopping(int level) {
    // A table starts with one byte before its slots, and each slot is a level byte then a species
    // byte. The offset + 1 + 2 * 9 therefore addresses slot 9's level in map 14's table.
    const Cartridge cart = MakeCartridge('R');
    QByteArray bytes = lines_fixture::WithLines(cart.Rom.Data());
    bytes[cart.OffsetOf(14) + 1 + 2 * 9] = char(level);
    return lines_fixture::ImageOf(bytes);
}

// Only the species of the fixture's lines, so that slots move.
QString LineSpecies() {
    std::set<int> species;
    for (const auto& [from, steps] : lines_fixture::GameLines()) {
        species.insert(from);
        for (const Evolution& step : steps)
            species.insert(step.Into);
    }
    return AllowOnly(species);
}

} // namespace

class TestEvolveByLevel : public QObject {
    Q_OBJECT
  private slots:
    void everySlotStandsAtItsLegalStage_data();
    void everySlotStandsAtItsLegalStage();
    void sameStageKeepsTheStage_data();
    void sameStageKeepsTheStage();
    void aBannedLegalStageIsDrawnAgain();
    void whereNothingCanStand_data();
    void whereNothingCanStand();
    void noneFitsEverySlotOfASpecies();
    void areaModeSharesLines();
    void theSeedPicksTheBranch();
    void movesShiftNoOtherDraw();
    void catchEmAllNamesWhoCannotStand_data();
    void catchEmAllNamesWhoCannotStand();
    void logShowsTheMove();
    void noEvolutionTableRefusesTheOptions_data();
    void noEvolutionTableRefusesTheOptions();
};

void TestEvolveByLevel::everySlotStandsAtItsLegalStage_data() {
    QTest::addColumn<QString>("settings");
    QTest::newRow("area") << "v2,area,evolve-by-level";
    QTest::newRow("slots, levels") << "v2,slots,evolve-by-level,levels=60";
    QTest::newRow("global") << "v2,global,evolve-by-level";
    QTest::newRow("stones and trades from level 10")
        << "v2,slots,evolve-by-level,item-evolution-level=10";
    QTest::newRow("area, similar strength, same stage")
        << "v2,area,similar-strength,same-stage,evolve-by-level";
    QTest::newRow("slots, type themes, no legendaries")
        << "v2,slots,no-legendaries,type-themes,evolve-by-level";
    // A small pool of three three-stage lines, so that many slots share lines and must move to a
    // legal stage.
    QTest::newRow("slots, few species")
        << "v2,slots,evolve-by-level" + AllowOnly({1, 2, 3, 66, 67, 68, 147, 148, 149});
}

// Each slot holds the stage its level allows, of the line drawn, allowed and of the table's
// type; where it moved, the log's record names the species drawn.
void TestEvolveByLevel::everySlotStandsAtItsLegalStage() {
    QFETCH(QString, settings);
    const RandomizeSettings parsed = RandomizeSettings::FromText(settings);
    const RomImage image = CartridgeWithLines(true);
    const EvolutionLines lines = LinesOf(image, parsed);
    // Three seeds, so a pass does not rest on one lucky draw.
    for (quint64 seed : {1, 2, 3}) {
        const RandomizeResult result = Randomize(image, seed, parsed);
        int moved = 0;
        for (const RandomizedTable& table : result.Tables) {
            for (int i = 0; i < table.Table.Slots; ++i) {
                const EncounterSlot slot = table.After.Slot(i);
                const int dex = Dex(slot.Species);
                // Every placed species must be able to stand at its slot's level.
                QVERIFY2(
                    lines.StandsAt(dex, slot.Level),
                    qPrintable(QString("%1 at level %2").arg(SpeciesName(dex)).arg(slot.Level)));
                QVERIFY(!std::binary_search(parsed.Banned.begin(), parsed.Banned.end(), dex));
                QVERIFY(!parsed.NoLegendaries || !IsLegendary(dex));
                QVERIFY(!table.Type || HasType(dex, *table.Type));
                // Drawn is 0 where the species drawn already stood at its stage. Such slots have
                // no move to check.
                const int drawn = table.Drawn[size_t(i)];
                if (drawn == 0)
                    continue;
                ++moved;
                // A nonzero Drawn marks a move, so the placed species must differ from it, stay in
                // its line, and be among its legal stages at this level.
                QVERIFY(drawn != dex);
                QCOMPARE(lines.Basic(drawn), lines.Basic(dex));
                const std::vector<int> legal = lines.LegalAt(drawn, slot.Level);
                QVERIFY(std::count(legal.begin(), legal.end(), dex));
                // With same-stage on, the check is between the species drawn and the slot's
                // species before randomizing, not the placed one.
                if (parsed.SameStage)
                    QVERIFY(lines.SameStage(drawn, Dex(table.Table.Block.Slot(i).Species)));
            }
        }
        // Each seed must move at least one slot, else the move checks above would pass without
        // running.
        QVERIFY(moved > 0);
    }
}

void TestEvolveByLevel::sameStageKeepsTheStage_data() {
    QTest::addColumn<QString>("settings");
    QTest::newRow("slots") << "v2,slots,same-stage";
    QTest::newRow("area, similar strength") << "v2,area,similar-strength,same-stage";
    QTest::newRow("global") << "v2,global,same-stage";
    QTest::newRow("slots, catch 'em all")
        << "v2,slots,same-stage,catch-em-all" + AllowOnly({16, 17, 19, 20, 21, 23, 25});
}

// Pidgey (basic, evolves) becomes a basic species that evolves, Raticate (one step, final) a
// one-step final one, and Pikachu's single-stage neighbours single-stage ones.
void TestEvolveByLevel::sameStageKeepsTheStage() {
    QFETCH(QString, settings);
    const RandomizeSettings parsed = RandomizeSettings::FromText(settings);
    // No evolve-by-level here, so slots keep their species' level and are checked only for stage.
    const RomImage image = CartridgeWithLines();
    const EvolutionLines lines = LinesOf(image, parsed);
    const RandomizeResult result = Randomize(image, 5, parsed);
    std::set<std::pair<int, bool>> stages;
    for (const RandomizedTable& table : result.Tables) {
        for (int i = 0; i < table.Table.Slots; ++i) {
            // was is the slot's species before randomizing, from the table's original block; now
            // is the one placed.
            const int was = Dex(table.Table.Block.Slot(i).Species);
            const int now = Dex(table.After.Slot(i).Species);
            QVERIFY2(lines.SameStage(was, now),
                     qPrintable(SpeciesName(was) + " -> " + SpeciesName(now)));
            // Same-stage alone never changes a slot's level.
            QCOMPARE(table.After.Slot(i).Level, table.Table.Block.Slot(i).Level);
            // Records each placed species' stage and finality, to show below that all three kinds
            // occurred.
            stages.insert({lines.Stage(now), lines.IsFinal(now)});
        }
    }
    // The fixture holds basic forms that evolve, single stages, and final ones of one step.
    QVERIFY(stages.count({0, false}) && stages.count({0, true}) && stages.count({1, true}));
}

// With Pidgeotto banned, Pidgey's line cannot stand from level 18 to 35: those slots draw
// Rattata's line instead, while lower and higher slots still draw either.
void TestEvolveByLevel::aBannedLegalStageIsDrawnAgain() {
    // Pidgey becomes Pidgeotto at 18, and Rattata becomes Raticate at 20. Pidgeotto is banned, and
    // Pidgeot follows at 36.
    const QString settings = "v2,slots,evolve-by-level" + AllowOnly({16, 18, 19, 20});
    std::set<int> seen;
    for (quint64 seed = 0; seed < 10; ++seed) {
        const RandomizeResult result =
            Randomize(CartridgeWithLines(), seed, RandomizeSettings::FromText(settings));
        for (const RandomizedTable& table : result.Tables) {
            for (int i = 0; i < table.Table.Slots; ++i) {
                const EncounterSlot slot = table.After.Slot(i);
                const int dex = Dex(slot.Species);
                seen.insert(dex);
                // Levels 18 and 19 would need Pidgeotto, so only Rattata fits. Levels 20 to 35
                // would also need Pidgeotto, so only Raticate fits. Below 18 either basic form
                // fits, and at 36 and up either final one.
                if (slot.Level >= 18 && slot.Level < 20)
                    QCOMPARE(dex, 19);
                else if (slot.Level >= 20 && slot.Level < 36)
                    QCOMPARE(dex, 20);
                else if (slot.Level < 18)
                    QVERIFY(dex == 16 || dex == 19);
                else
                    QVERIFY(dex == 18 || dex == 20);
            }
        }
    }
    // Over ten seeds all four allowed species must appear.
    QCOMPARE(seen, (std::set<int>{16, 18, 19, 20}));
}

void TestEvolveByLevel::whereNothingCanStand_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("message");
    // Route 10's water: Tentacool in slots 0 to 4, at levels 15 to 35.
    QTest::newRow("slots, banned")
        << "v2,slots,evolve-by-level" + AllowOnly({16, 18})
        << "--evolve-by-level: no species can stand in slot 2 of the water table of map 21 "
           "\"Route 10\", at level 20: the stage that each species it may draw takes at that "
           "level is banned";
    QTest::newRow("same stage, none left")
        << "v2,slots,same-stage" + AllowOnly({16, 17, 18})
        << "--same-stage: no species left to draw for slot 6 of the land table of map 13 "
           "\"Route 2\" is at the stage of Weedle, a single stage";
    QTest::newRow("area, no line left")
        << "v2,area,evolve-by-level" + AllowOnly({16, 18, 19, 20, 66, 67, 68})
        << "--evolve-by-level gives each different species of a table a line of its own, and "
           "none is left for slot 7 of the land table of map 13 \"Route 2\"";
}

void TestEvolveByLevel::whereNothingCanStand() {
    QFETCH(QString, settings);
    QFETCH(QString, message);
    const RomImage image = CartridgeWithLines();
    // The message is compared whole, so its wording and slot numbering are fixed by these rows.
    QCOMPARE(Message([&] { Randomize(image, 42, RandomizeSettings::FromText(settings)); }),
             message);
}

// Route 10's Tentacool at levels 40 and 10: Pidgeot may stand at the one, Rattata at the
// other, but no line at both, and Dragonite's at neither.
void TestEvolveByLevel::noneFitsEverySlotOfASpecies() {
    const Cartridge cart = MakeCartridge('R');
    QByteArray bytes = lines_fixture::WithLines(cart.Rom.Data());
    // The water table is taken to start MaxBlockSize bytes after the map's land table.
    const qint32 water = cart.OffsetOf(21) + MaxBlockSize;
    for (int slot = 0; slot < 10; ++slot)
        bytes[water + 1 + 2 * slot] = char(slot > 0 && slot < 5 ? 10 : 40);
    const RomImage image = lines_fixture::ImageOf(bytes);
    QCOMPARE(Message([&] {
                 Randomize(image, 42,
                           RandomizeSettings::FromText("v2,area,evolve-by-level,tables=water" +
                                                       AllowOnly({18, 19, 149})));
             }),
             "--evolve-by-level: no species can stand in all the slots 1, 2, 3, 4, 5 of the "
             "water table of map 21 \"Route 10\" that one species fills: for each species it "
             "may draw, the stage at one of their levels is banned, legendary or of another type");
}

// The slots that held one species hold one line, each at its own level's stage; different
// species of a table become different lines.
void TestEvolveByLevel::areaModeSharesLines() {
    const RomImage image = CartridgeWithLines();
    const RandomizeSettings settings =
        RandomizeSettings::FromText("v2,area,evolve-by-level,levels=40" + LineSpecies());
    const EvolutionLines lines = LinesOf(image, settings);
    for (quint64 seed : {4, 5, 6}) {
        const RandomizeResult result = Randomize(image, seed, settings);
        int splitLines = 0;
        for (const RandomizedTable& table : result.Tables) {
            for (int i = 0; i < table.Table.Slots; ++i) {
                for (int j = 0; j < table.Table.Slots; ++j) {
                    const bool wasSame =
                        table.Table.Block.Slot(i).Species == table.Table.Block.Slot(j).Species;
                    const int a = Dex(table.After.Slot(i).Species);
                    const int b = Dex(table.After.Slot(j).Species);
                    // Two slots share a line exactly when they shared a species before, in every
                    // pair, including a slot with itself.
                    QCOMPARE(lines.Basic(a) == lines.Basic(b), wasSame);
                    // Counts slot pairs of one original species that landed on different stages.
                    // This proves levels split a shared line.
                    splitLines += wasSame && a != b;
                }
            }
        }
        QVERIFY(splitLines > 0);
    }
}

// Eevee's line alone, at levels from 30: where Eevee is drawn, the seed picks Vaporeon, Jolteon
// or Flareon, one for all the slots of a species in area mode, and the same seed the same one.
void TestEvolveByLevel::theSeedPicksTheBranch() {
    const Cartridge cart = MakeCartridge('R');
    QByteArray bytes = lines_fixture::WithLines(cart.Rom.Data());
    // Every table whose first byte is nonzero gets levels 30 to 39 and one species in all ten
    // slots. Each table then holds a single species for area mode to map.
    for (const auto& [map, offset] : cart.Offsets) {
        for (int slot = 0; slot < 10; ++slot) {
            if (bytes[offset] != 0) {
                bytes[offset + 1 + 2 * slot] = char(30 + slot);
                bytes[offset + 2 + 2 * slot] = char(SpeciesIds[16]);
            }
        }
    }
    const RomImage image = lines_fixture::ImageOf(bytes);
    const RandomizeSettings settings = RandomizeSettings::FromText(
        "v2,area,evolve-by-level,tables=land" + AllowOnly({133, 134, 135, 136}));
    std::set<int> branches;
    for (quint64 seed = 0; seed < 12; ++seed) {
        const RandomizeResult result = Randomize(image, seed, settings);
        // The same seed and settings must give the same bytes, branch choice included.
        QCOMPARE(Randomize(image, seed, settings).Image.Data(), result.Image.Data());
        for (const RandomizedTable& table : result.Tables) {
            // One species for all the slots of a table: one branch for all of them.
            std::set<int> inTable;
            for (int i = 0; i < table.Table.Slots; ++i) {
                inTable.insert(Dex(table.After.Slot(i).Species));
                QCOMPARE(table.Drawn[size_t(i)], table.Drawn[0]);
            }
            QCOMPARE(int(inTable.size()), 1);
            // Eevee branches at level 30 under the default item level, so it never stands at these
            // levels.
            QVERIFY(*inTable.begin() != 133);
            // Only tables where Eevee itself was drawn show the branch the seed chose.
            if (table.Drawn[0] == 133)
                branches.insert(*inTable.begin());
        }
    }
    // Twelve seeds must reach all three branches.
    QCOMPARE(branches, (std::set<int>{134, 135, 136}));
}

// With nothing banned every candidate can stand anywhere, so the species drawn are the first
// rules' draws, whatever the levels and the branches taken: the branches draw from a stream of
// their own.
void TestEvolveByLevel::movesShiftNoOtherDraw() {
    const Cartridge cart = MakeCartridge('R', true);
    const QByteArray plain = lines_fixture::WithLines(cart.Rom.Data());
    // high raises every slot of each present table to levels 40 to 49. Those levels reach further
    // along each line than plain's levels do.
    QByteArray high = plain;
    for (const auto& [map, offset] : cart.Offsets) {
        for (int slot = 0; slot < 10 && plain[offset] != 0; ++slot)
            high[offset + 1 + 2 * slot] = char(40 + slot);
    }
    for (quint64 seed : {3, 77}) {
        const RandomizeResult first =
            Randomize(lines_fixture::ImageOf(plain), seed, RandomizeSettings::FromText("v1,slots"));
        for (const QByteArray& bytes : {plain, high}) {
            const RandomizeResult moved =
                Randomize(lines_fixture::ImageOf(bytes), seed,
                          RandomizeSettings::FromText("v2,slots,evolve-by-level,levels=30"));
            int moves = 0;
            for (size_t t = 0; t < first.Tables.size(); ++t) {
                const RandomizedTable& table = moved.Tables[t];
                for (int i = 0; i < table.Table.Slots; ++i) {
                    const int drawn = table.Drawn[size_t(i)];
                    moves += drawn != 0;
                    // Where a slot moved, its Drawn species must match the v1 placement; elsewhere
                    // the placed species must. This holds for both level sets.
                    QCOMPARE(drawn != 0 ? SpeciesIds[size_t(drawn)] : table.After.Slot(i).Species,
                             first.Tables[t].After.Slot(i).Species);
                }
            }
            QVERIFY(moves > 0);
        }
    }
}

void TestEvolveByLevel::catchEmAllNamesWhoCannotStand_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("left");
    // Thirteen species from the lines of Bulbasaur, Caterpie, Pikachu, Eevee and Dratini. Flareon
    // is the only Eevee branch allowed.
    const QString some = AllowOnly({1, 2, 3, 10, 11, 12, 25, 26, 133, 136, 147, 148, 149});
    QTest::newRow("land and water")
        << "v2,slots,catch-em-all,evolve-by-level,tables=land+water" + some
        << QStringList{"Dragonite: needs level 55, the highest wild level is 45"};
    // Land alone tops out at 17, so every stage needing 30 or more is named.
    QTest::newRow("land") << "v2,slots,catch-em-all,evolve-by-level,tables=land" + some
                          << QStringList{"Venusaur: needs level 32, the highest wild level is 17",
                                         "Raichu: needs level 30, the highest wild level is 17",
                                         "Flareon: needs level 30, the highest wild level is 17",
                                         "Dragonair: needs level 30, the highest wild level is 17",
                                         "Dragonite: needs level 55, the highest wild level is 17"};
    // At item level 1 the stones apply from level 1, so Pikachu and Eevee can only stand below the
    // lowest wild level, 2.
    QTest::newRow("stones from level 1")
        << "v2,slots,catch-em-all,evolve-by-level,item-evolution-level=1,tables=land+water" + some
        << QStringList{"Pikachu: evolves by level 1, the lowest wild level is 2",
                       "Eevee: evolves by level 1, the lowest wild level is 2",
                       "Dragonite: needs level 55, the highest wild level is 45"};
    // Metapod stands only from level 7 to 9, between the Caterpie and Butterfree steps, and the
    // water tables have no such level.
    QTest::newRow("Metapod between levels")
        << "v2,slots,catch-em-all,evolve-by-level,tables=water" + AllowOnly({10, 11, 12, 19, 20})
        << QStringList{"Metapod: stands only from level 7 to 9, and no wild slot has such a level"};
}

// Each species that can stand in some reachable slot is caught there; the others are named,
// and the run goes on.
void TestEvolveByLevel::catchEmAllNamesWhoCannotStand() {
    QFETCH(QString, settings);
    QFETCH(QStringList, left);
    const RandomizeSettings parsed = RandomizeSettings::FromText(settings);
    // Route 3's level-150 slot is lowered to 9, so its level does not let every species stand.
    const RomImage image = CartridgeTopping(9);
    const RandomizeResult result = Randomize(image, 8, parsed);
    // The list is compared in order, so its order is part of what the run reports.
    QCOMPARE(result.NeverStanding, left);
    std::set<QString> caught;
    for (const RandomizedTable& table : result.Tables) {
        // The loop condition stops at once for an unreachable table, so only reachable slots count
        // as caught.
        for (int i = 0; i < table.Table.Slots && table.Table.Reachable; ++i)
            caught.insert(SpeciesName(Dex(table.After.Slot(i).Species)));
    }
    for (int dex = 1; dex <= DexCount; ++dex) {
        if (std::binary_search(parsed.Banned.begin(), parsed.Banned.end(), dex))
            continue;
        const bool isLeft = std::any_of(left.begin(), left.end(), [&](const QString& line) {
            return line.startsWith(SpeciesName(dex) + ':');
        });
        // Each allowed species is either caught somewhere reachable or named as left out, never
        // both and never neither.
        QVERIFY2(caught.count(SpeciesName(dex)) != isLeft, qPrintable(SpeciesName(dex)));
    }
    const QString log = SpoilerLog(result, "1.2.3", 8, parsed, "Red");
    // The spoiler log ends with the same list under its heading, each line indented by two spaces.
    QVERIFY(log.endsWith("\nLeft out of --catch-em-all, by level:\n  " + left.join("\n  ") + "\n"));
}

// "Machoke → Machop (level 3)": the slot's species drawn, and the stage it stands at.
void TestEvolveByLevel::logShowsTheMove() {
    const RandomizeSettings settings =
        RandomizeSettings::FromText("v2,slots,evolve-by-level,tables=land" + AllowOnly({66, 67}));
    const RomImage image = CartridgeTopping(9);
    bool shown = false;
    // Searches up to 20 seeds for one whose first land slot drew Machoke. The test fails if none
    // does.
    for (quint64 seed = 0; seed < 20 && !shown; ++seed) {
        const RandomizeResult result = Randomize(image, seed, settings);
        if (result.Tables.front().Drawn[0] != 67)
            continue;
        const QStringList log = SpoilerLog(result, "1.2.3", seed, settings, "Red").split('\n');
        QCOMPARE(log[6], QStringLiteral("  slot 1: level 3 Pidgey -> Machoke → Machop (level 3)"));
        shown = true;
    }
    QVERIFY(shown);
}

void TestEvolveByLevel::noEvolutionTableRefusesTheOptions_data() {
    QTest::addColumn<QString>("settings");
    QTest::newRow("evolve by level") << "v2,area,evolve-by-level";
    QTest::newRow("same stage") << "v2,slots,same-stage";
    QTest::newRow("both") << "v2,slots,same-stage,evolve-by-level";
}

void TestEvolveByLevel::noEvolutionTableRefusesTheOptions() {
    QFETCH(QString, settings);
    // The plain fixture cartridge holds no evolution table.
    const RomImage image = MakeCartridge('R').Rom.Image();
    QCOMPARE(Message([&] { Randomize(image, 1, RandomizeSettings::FromText(settings)); }),
             "Corvessa finds no evolution table in this image, which evolving by level and "
             "same-stage draws need: no table holds at its release's offset $3B05C");
    // Without them the image draws as before.
    QVERIFY(Randomize(image, 1, RandomizeSettings::FromText("v1,area")).ChangedBytes > 0);
}

QTEST_APPLESS_MAIN(TestEvolveByLevel)
#include "tst_evolve_by_level.moc"
