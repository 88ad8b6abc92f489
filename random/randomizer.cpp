/*
 * Randomizes an image's wild encounter tables. Randomize keeps the tables the settings include,
 * builds a species pool, redraws levels, and turns each table's slots into positions. It may place
 * every species first and give each table a type, then draws a new species per position, table by
 * table or through one global mapping. Last it writes each slot's stage and code and applies the
 * changed slots as edits to the result's image. Each purpose draws from its own stream of the
 * seed, so the order of steps decides what data each step sees but not what another stream draws.
 */
#include "randomizer.h"

#include "ban_notes.h"
#include "draw_plan.h"
#include "maps/map_table.h"
#include "species/species_table.h"
#include "stage_rule.h"
#include "tables/table_edits.h"

#include <algorithm>

namespace corvessa {

namespace {

// Each purpose draws from a stream of its own, so that --levels, say, leaves the species
// of a seed as they were.
constexpr quint64 SpeciesStream = 1;
constexpr quint64 LevelStream = 2;
constexpr quint64 TypeStream = 3;
constexpr quint64 PlacementStream = 4;
constexpr quint64 BranchStream = 5;

// A rod table follows Rods alone; a table that mixes land and water slots is drawn only when both
// are chosen; any other follows its own kind.
bool Included(const WildTable& table, const RandomizeSettings& settings) {
    if (IsRod(table.Kind))
        return settings.Rods;
    if (table.MixedKinds)
        return settings.Land && settings.Water;
    return table.Kind == TableKind::Land ? settings.Land : settings.Water;
}

std::vector<Position> PositionsOf(const std::vector<WildTable>& tables, bool areaMode,
                                  const SpeciesSet& species) {
    // Slots of code 0 or of a code that names no species keep it: neither has stats or a type
    // to match.
    const auto DexOf = [&](quint8 code) { return species.IndexOf(code); };
    std::vector<Position> positions;
    for (size_t t = 0; t < tables.size(); ++t) {
        const size_t first = positions.size();
        for (int i = 0; i < tables[t].Slots; ++i) {
            const std::optional<int> dex = DexOf(tables[t].Block.Slot(i).Species);
            if (!dex)
                continue;
            // The search for a repeat starts at this table's first position, so slots join one
            // position only within their table. Example: slots A, B, A give positions {A: 0, 2}
            // and {B: 1} in area mode, and three positions otherwise.
            const auto same = std::find_if(positions.begin() + qsizetype(first), positions.end(),
                                           [&](const Position& p) { return p.OldDex == *dex; });
            if (areaMode && same != positions.end())
                same->Slots.push_back(i);
            else
                positions.push_back({t, {i}, *dex});
        }
    }
    return positions;
}

int PositionsIn(const DrawPlan& plan, size_t table) {
    return int(std::count_if(plan.Positions.begin(), plan.Positions.end(),
                             [&](const Position& p) { return p.Table == table; }));
}

void DrawTypes(DrawPlan& plan, const std::vector<WildTable>& tables, const SpeciesPool& pool,
               bool areaMode, SplitMix64& random) {
    for (size_t t = 0; t < tables.size(); ++t) {
        const int positions = PositionsIn(plan, t);
        // A type already in the plan is kept, and a table with no positions draws none, so neither
        // moves the type stream.
        if (plan.TableTypes[t] || positions == 0)
            continue;
        // In area mode each position needs a different species of the type, so a table of 5
        // distinct species needs a type with at least 5 allowed; where slots may repeat, one is
        // enough.
        const int need = areaMode ? positions : 1;
        const std::vector<quint8> eligible = EligibleTypes(pool, need);
        if (eligible.empty())
            throw RandomizeError(
                QStringLiteral("--type-themes: no type has %1 allowed species for %2, whose %1 "
                               "different species must each become a different one")
                    .arg(need)
                    .arg(TableLabel(tables[t])));
        plan.TableTypes[t] = random.Pick(eligible);
    }
}

// Area mode gives each different species of a table a different new one, so a table needs as
// many allowed species as it has different ones.
void CheckAreaNeeds(const DrawPlan& plan, const std::vector<WildTable>& tables,
                    const SpeciesPool& pool) {
    for (size_t t = 0; t < tables.size(); ++t) {
        const int need = PositionsIn(plan, t);
        // The whole allowed count is the bound, as no type narrows it here: 12 distinct species
        // with 10 allowed stops the run before any draw.
        if (need > int(pool.Allowed().size()))
            throw RandomizeError(
                QStringLiteral("--mode area gives each of the %1 different species "
                               "of %2 a different new one, but only %3 are "
                               "allowed")
                    .arg(need)
                    .arg(TableLabel(tables[t]))
                    .arg(pool.Allowed().size()));
    }
}

// With --evolve-by-level a table's different species take different lines, as each slot's
// stage follows its own level.
void MarkUsed(std::vector<bool>& used, int dex, const StageRule* stages) {
    if (!stages) {
        used[size_t(dex)] = true;
        return;
    }
    // With stages the whole line is marked, so once a table draws any member of a line, no other
    // position of that table may draw another member of it.
    for (int stage : stages->Lines().Line(dex))
        used[size_t(stage)] = true;
}

// The candidates whose stage in every slot of the position may be drawn; throws
// RandomizeError when there were candidates and none is.
std::vector<int> Standing(std::vector<int> candidates, size_t position, std::optional<quint8> type,
                          const StageRule* stages, const QString& tableLabel) {
    // An empty list passes through so the caller can throw the message of its own mode; without
    // stages nothing is filtered.
    if (!stages || candidates.empty())
        return candidates;
    std::vector<int> fitting = candidates;
    std::erase_if(fitting, [&](int dex) { return !stages->Fits(dex, position, type); });
    if (fitting.empty())
        throw RandomizeError(stages->WhyNoneFits(candidates, position, type, tableLabel));
    return fitting;
}

// Pidgey's "a basic form that evolves", Raticate's "one step from its basic form, final".
QString StageText(const EvolutionLines& lines, int dex) {
    const int steps = lines.Stage(dex);
    const bool final = lines.IsFinal(dex);
    if (steps == 0)
        return final ? QStringLiteral("a single stage")
                     : QStringLiteral("a basic form that evolves");
    return QStringLiteral("%1 from its basic form, %2")
        .arg(steps == 1 ? QStringLiteral("one step") : QStringLiteral("%1 steps").arg(steps),
             final ? QStringLiteral("final") : QStringLiteral("evolving further"));
}

QString StageLeftNone(const SpeciesPool& pool, int old, const QString& where) {
    // Called only where pool.SameStage() holds; the stage text comes from the pool's lines.
    return QStringLiteral("--same-stage: no species left to draw for %1 is at the stage of %2, "
                          "%3")
        .arg(where, pool.Name(old), StageText(*pool.Lines(), old));
}

void DrawByTable(DrawPlan& plan, const std::vector<WildTable>& tables, const SpeciesPool& pool,
                 bool areaMode, SplitMix64& random, const StageRule* stages) {
    // One flag vector per table index, each indexed by Pokédex number up to pool.Count(); it grows
    // to the highest table that has a position.
    std::vector<std::vector<bool>> used;
    for (const Position& p : plan.Positions)
        used.resize(std::max(used.size(), p.Table + 1), std::vector<bool>(pool.Count() + 1, false));
    for (size_t i = 0; i < plan.Positions.size(); ++i) {
        // Species already in the plan are marked first, so undecided positions of the same table
        // cannot draw them again.
        if (areaMode && plan.NewDex[i] > 0)
            MarkUsed(used[plan.Positions[i].Table], plan.NewDex[i], stages);
    }
    const std::vector<bool> noneUsed(pool.Count() + 1, false);
    for (size_t i = 0; i < plan.Positions.size(); ++i) {
        if (plan.NewDex[i] > 0)
            continue;
        const Position& p = plan.Positions[i];
        // Slots mode passes an all-false vector, so a table may repeat a species across its
        // positions.
        const std::vector<int> candidates =
            Standing(pool.Candidates(p.OldDex, plan.TableTypes[p.Table],
                                     areaMode ? used[p.Table] : noneUsed),
                     i, plan.TableTypes[p.Table], stages, TableLabel(tables[p.Table]));
        // The errors go from the most specific cause to the generic one; slots are reported
        // 1-based.
        if (candidates.empty() && stages && areaMode)
            throw RandomizeError(QStringLiteral("--evolve-by-level gives each different species "
                                                "of a table a line of its own, and none is left "
                                                "for slot %1 of %2")
                                     .arg(p.Slots.front() + 1)
                                     .arg(TableLabel(tables[p.Table])));
        if (candidates.empty() && pool.SameStage())
            throw RandomizeError(StageLeftNone(pool, p.OldDex,
                                               QStringLiteral("slot %1 of %2")
                                                   .arg(p.Slots.front() + 1)
                                                   .arg(TableLabel(tables[p.Table]))));
        if (candidates.empty())
            throw RandomizeError(QStringLiteral("No species is left to draw for slot %1 of a "
                                                "table with these settings")
                                     .arg(p.Slots.front() + 1));
        // The species stream moves once per undecided position, in plan order.
        plan.NewDex[i] = random.Pick(candidates);
        if (areaMode)
            MarkUsed(used[p.Table], plan.NewDex[i], stages);
    }
}

// One mapping for the whole game, one to one, drawn species by species in a drawn order.
void DrawGlobal(DrawPlan& plan, const std::vector<WildTable>& tables, const SpeciesPool& pool,
                SplitMix64& random, const StageRule* stages) {
    std::vector<int> domain;
    for (const Position& p : plan.Positions) {
        if (std::find(domain.begin(), domain.end(), p.OldDex) == domain.end())
            domain.push_back(p.OldDex);
    }
    // Sorting before the shuffle makes the drawn order depend only on the seed and the set of old
    // species.
    std::sort(domain.begin(), domain.end());
    // One to one needs as many allowed species as old ones: 40 old species with 35 allowed stops
    // here.
    if (pool.Allowed().size() < domain.size())
        throw RandomizeError(QStringLiteral("--mode global maps the %1 species of the chosen "
                                            "tables one to one, but only %2 are allowed")
                                 .arg(domain.size())
                                 .arg(pool.Allowed().size()));
    random.Shuffle(domain);
    std::vector<bool> used(pool.Count() + 1, false);
    std::vector<int> mapping(pool.Count() + 1, 0);
    for (int old : domain) {
        // Passing used leaves out every species already mapped, which keeps the mapping one to
        // one.
        std::vector<int> candidates = pool.Candidates(old, std::nullopt, used);
        // The new species must fit every position of the old one across all tables, as one mapping
        // serves them all; each Standing call narrows what the previous left.
        for (size_t i = 0; i < plan.Positions.size(); ++i) {
            if (plan.Positions[i].OldDex == old)
                candidates = Standing(candidates, i, std::nullopt, stages,
                                      TableLabel(tables[plan.Positions[i].Table]));
        }
        if (candidates.empty() && pool.SameStage())
            throw RandomizeError(StageLeftNone(pool, old, pool.Name(old)));
        if (candidates.empty())
            throw RandomizeError(QStringLiteral("No species is left to draw for %1 with these "
                                                "settings")
                                     .arg(pool.Name(old)));
        const int now = random.Pick(candidates);
        used[size_t(now)] = true;
        mapping[size_t(old)] = now;
    }
    // Every old species in the domain was mapped, so no position is left at 0.
    for (size_t i = 0; i < plan.Positions.size(); ++i)
        plan.NewDex[i] = mapping[size_t(plan.Positions[i].OldDex)];
}

// (level × f + 50) / 100 for a drawn f from 100 - percent to 100 + percent, within 1 to 100.
void DrawLevels(std::vector<RandomizedTable>& tables, int percent, SplitMix64& random) {
    for (RandomizedTable& table : tables) {
        for (int i = 0; i < table.Table.Slots; ++i) {
            // f is drawn before the level check, so every slot takes one value and the draws of
            // later slots never depend on earlier levels.
            const int f = int(random.Between(100 - percent, 100 + percent));
            EncounterSlot slot = table.After.Slot(i);
            if (slot.Level > 100)
                continue;
            // Adding 50 rounds half up. Example: level 20 with f = 115 gives 2350 / 100 = 23, with
            // f = 80 gives 1650 / 100 = 16; a level of 0 becomes 1 through the clamp.
            slot.Level = quint8(std::clamp((slot.Level * f + 50) / 100, 1, 100));
            table.After.SetSlot(i, slot);
        }
    }
}

// The lines, when the settings use them; refused with the reader's reason where the image
// holds no evolution table.
std::optional<EvolutionLines> LinesFor(const RomImage& image, const RandomizeSettings& settings) {
    // Only same-stage or evolve-by-level read the evolution table; otherwise the pool gets no
    // lines.
    if (!settings.UsesEvolutions())
        return std::nullopt;
    try {
        return EvolutionLines(ReadEvolutions(image), settings.ItemEvolutionLevel);
    } catch (const CoreError& e) {
        // The reader's message names what needs the table and why none was found.
        throw RandomizeError(e.message());
    }
}

std::vector<std::vector<int>> LevelsOf(const std::vector<RandomizedTable>& tables) {
    std::vector<std::vector<int>> levels;
    for (const RandomizedTable& table : tables) {
        // One list per table, in result order, read from After, so it holds the levels DrawLevels
        // wrote.
        levels.emplace_back();
        for (int i = 0; i < table.Table.Slots; ++i)
            levels.back().push_back(table.After.Slot(i).Level);
    }
    return levels;
}

// One value for each position, in their order, from a stream of its own: a branch picked
// moves no other draw.
std::vector<quint64> BranchValues(quint64 seed, size_t positions) {
    // Values are indexed by position, so the branch drawn for a position depends only on the seed
    // and its index.
    SplitMix64 branches = StreamFor(seed, BranchStream);
    std::vector<quint64> values;
    for (size_t i = 0; i < positions; ++i)
        values.push_back(branches.Next());
    return values;
}

// The slots a table's draw changes, as edits of the table through its first map.
void AddEdits(const RandomizedTable& table, std::vector<EncounterEdit>& edits) {
    const WildTable& wild = table.Table;
    // Edits address the table through its first map, or -1 when it lists none.
    const int map = wild.Maps.empty() ? -1 : wild.Maps.front();
    for (int i = 0; i < wild.Slots; ++i) {
        // Only slots that differ from the original block become edits, so a slot drawn back to its
        // own species and level writes nothing.
        if (wild.Block.Slot(i) != table.After.Slot(i))
            edits.push_back({wild.Kind, map, i, table.After.Slot(i), 0});
    }
}

} // namespace

RandomizeResult Randomize(const RomImage& image, quint64 seed, const RandomizeSettings& settings,
                          NameChoice names) {
    const SpeciesNameTable shown = image.NameTable().Shown(names);
    // Checked before anything is read, so contradicting settings fail before the tables are
    // collected.
    settings.Check();
    const WildTables wild = CollectWildTables(image);
    std::vector<WildTable> tables;
    std::vector<WildTable> undrawn;
    for (const WildTable& table : wild.Tables)
        (Included(table, settings) ? tables : undrawn).push_back(table);
    // Stats are read only for similar strength or type themes; otherwise the pool gets an empty
    // list.
    const bool needStats = settings.SimilarStrength || settings.TypeThemes;
    const SpeciesPool pool(settings,
                           needStats ? ReadSpeciesStats(image) : std::vector<SpeciesStats>(),
                           LinesFor(image, settings), shown);
    if (pool.Allowed().empty())
        throw RandomizeError(QStringLiteral("No species is left to draw: every one is banned"));

    RandomizeResult result{
        image, {}, wild.LeftAlone, 0, BannedStaying(undrawn, settings.Banned, shown), {}};
    for (const WildTable& table : tables)
        result.Tables.push_back({table, table.Block, std::nullopt, {}});
    // Levels draw from a stream of their own, slot by slot whatever the species, so they may
    // come first: --evolve-by-level follows the levels the run writes.
    if (settings.LevelPercent > 0) {
        // Levels go first because the stage rule built below reads them through LevelsOf.
        SplitMix64 levels = StreamFor(seed, LevelStream);
        DrawLevels(result.Tables, settings.LevelPercent, levels);
    }

    const bool areaMode = settings.Mode == RandomizeMode::Area;
    DrawPlan plan;
    plan.Positions = PositionsOf(tables, areaMode, image.Species());
    plan.TableTypes.resize(tables.size());
    // A NewDex of 0 marks a position as undecided for the draws that follow.
    plan.NewDex.assign(plan.Positions.size(), 0);
    std::optional<StageRule> stages;
    if (settings.EvolveByLevel)
        stages.emplace(*pool.Lines(), pool, settings, plan.Positions, LevelsOf(result.Tables),
                       BranchValues(seed, plan.Positions.size()));
    const StageRule* rule = stages ? &*stages : nullptr;
    // With type themes DrawTypes checks the same need per type instead.
    if (areaMode && !settings.TypeThemes)
        CheckAreaNeeds(plan, tables, pool);
    SplitMix64 species = StreamFor(seed, SpeciesStream);
    // Catch-em-all runs before the types and the species draw so that the species and types it
    // fixes are kept by both.
    if (settings.CatchEmAll) {
        SplitMix64 placement = StreamFor(seed, PlacementStream);
        result.NeverStanding = PlanCatchEmAll(plan, tables, pool, areaMode, settings.TypeThemes,
                                              placement, shown, rule);
    }
    if (settings.TypeThemes) {
        SplitMix64 types = StreamFor(seed, TypeStream);
        DrawTypes(plan, tables, pool, areaMode, types);
    }
    // Global takes no table types; Check refuses type themes and catch-em-all with it.
    if (settings.Mode == RandomizeMode::Global)
        DrawGlobal(plan, tables, pool, species, rule);
    else
        DrawByTable(plan, tables, pool, areaMode, species, rule);

    for (size_t t = 0; t < tables.size(); ++t)
        result.Tables[t].Type = plan.TableTypes[t];
    for (size_t i = 0; i < plan.Positions.size(); ++i) {
        const Position& p = plan.Positions[i];
        RandomizedTable& table = result.Tables[p.Table];
        for (int slot : p.Slots) {
            int dex = plan.NewDex[i];
            if (rule) {
                // Each slot takes the stage that fits its own level, so one area position may
                // write different stages; Drawn keeps the drawn species where the written one
                // differs, and 0 in every other slot.
                dex = rule->StageAt(plan.NewDex[i], i, slot, table.Type);
                table.Drawn.resize(size_t(table.Table.Slots), 0);
                if (dex != plan.NewDex[i])
                    table.Drawn[size_t(slot)] = plan.NewDex[i];
            }
            // The slot keeps its level, redrawn or not, and takes the code of the species written.
            table.After.SetSlot(slot, {table.After.Slot(slot).Level, image.Species().Code(dex)});
        }
    }
    std::vector<EncounterEdit> edits;
    for (const RandomizedTable& table : result.Tables)
        AddEdits(table, edits);
    // All edits go in one call; any errors throw, one per line, before ChangedBytes is set.
    const EditOutcome written = EditTables(result.Image, edits);
    if (!written.Written())
        throw RandomizeError(written.Errors.join(QLatin1Char('\n')));
    result.ChangedBytes = int(written.Bytes.size());
    return result;
}

} // namespace corvessa
