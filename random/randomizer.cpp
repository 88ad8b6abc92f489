#include "randomizer.h"

#include "ban_notes.h"
#include "draw_plan.h"
#include "map_table.h"
#include "species_table.h"

#include <algorithm>

namespace corvessa {

namespace {

// Each purpose draws from a stream of its own, so that --levels, say, leaves the species
// of a seed as they were.
constexpr quint64 SpeciesStream = 1;
constexpr quint64 LevelStream = 2;
constexpr quint64 TypeStream = 3;
constexpr quint64 PlacementStream = 4;

bool Included(const WildTable& table, const RandomizeSettings& settings) {
    if (IsRod(table.Kind))
        return settings.Rods;
    if (table.MixedKinds)
        return settings.Land && settings.Water;
    return table.Kind == TableKind::Land ? settings.Land : settings.Water;
}

// Slots of Missingno (code 0), which is never drawn, keep it, as slots of a code that names
// no species do: neither has stats or a type to match.
std::optional<int> DexOf(quint8 code) {
    const std::optional<int> index = FindSpeciesIndex(code);
    return index && *index > 0 ? index : std::nullopt;
}

std::vector<Position> PositionsOf(const std::vector<WildTable>& tables, bool areaMode) {
    std::vector<Position> positions;
    for (size_t t = 0; t < tables.size(); ++t) {
        const size_t first = positions.size();
        for (int i = 0; i < tables[t].Slots; ++i) {
            const std::optional<int> dex = DexOf(tables[t].Block.Slot(i).Species);
            if (!dex)
                continue;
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
        if (plan.TableTypes[t] || positions == 0)
            continue;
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

void DrawByTable(DrawPlan& plan, const SpeciesPool& pool, bool areaMode, SplitMix64& random) {
    std::vector<std::vector<bool>> used;
    for (const Position& p : plan.Positions)
        used.resize(std::max(used.size(), p.Table + 1), std::vector<bool>(DexCount + 1, false));
    for (size_t i = 0; i < plan.Positions.size(); ++i) {
        if (areaMode && plan.NewDex[i] > 0)
            used[plan.Positions[i].Table][size_t(plan.NewDex[i])] = true;
    }
    const std::vector<bool> noneUsed(DexCount + 1, false);
    for (size_t i = 0; i < plan.Positions.size(); ++i) {
        if (plan.NewDex[i] > 0)
            continue;
        const Position& p = plan.Positions[i];
        const std::vector<int> candidates = pool.Candidates(p.OldDex, plan.TableTypes[p.Table],
                                                            areaMode ? used[p.Table] : noneUsed);
        if (candidates.empty())
            throw RandomizeError(QStringLiteral("No species is left to draw for slot %1 of a "
                                                "table with these settings")
                                     .arg(p.Slots.front()));
        plan.NewDex[i] = random.Pick(candidates);
        if (areaMode)
            used[p.Table][size_t(plan.NewDex[i])] = true;
    }
}

// One mapping for the whole game, one to one, drawn species by species in a drawn order.
void DrawGlobal(DrawPlan& plan, const SpeciesPool& pool, SplitMix64& random) {
    std::vector<int> domain;
    for (const Position& p : plan.Positions) {
        if (std::find(domain.begin(), domain.end(), p.OldDex) == domain.end())
            domain.push_back(p.OldDex);
    }
    std::sort(domain.begin(), domain.end());
    if (pool.Allowed().size() < domain.size())
        throw RandomizeError(QStringLiteral("--mode global maps the %1 species of the chosen "
                                            "tables one to one, but only %2 are allowed")
                                 .arg(domain.size())
                                 .arg(pool.Allowed().size()));
    random.Shuffle(domain);
    std::vector<bool> used(DexCount + 1, false);
    std::vector<int> mapping(DexCount + 1, 0);
    for (int old : domain) {
        const int now = random.Pick(pool.Candidates(old, std::nullopt, used));
        used[size_t(now)] = true;
        mapping[size_t(old)] = now;
    }
    for (size_t i = 0; i < plan.Positions.size(); ++i)
        plan.NewDex[i] = mapping[size_t(plan.Positions[i].OldDex)];
}

// (level × f + 50) / 100 for a drawn f from 100 - percent to 100 + percent, within 1 to 100.
void DrawLevels(std::vector<RandomizedTable>& tables, int percent, SplitMix64& random) {
    for (RandomizedTable& table : tables) {
        for (int i = 0; i < table.Table.Slots; ++i) {
            const int f = int(random.Between(100 - percent, 100 + percent));
            EncounterSlot slot = table.After.Slot(i);
            if (slot.Level > 100)
                continue;
            slot.Level = quint8(std::clamp((slot.Level * f + 50) / 100, 1, 100));
            table.After.SetSlot(i, slot);
        }
    }
}

int WriteSlots(RomImage& image, const RandomizedTable& table) {
    int changed = 0;
    for (int i = 0; i < table.Table.Slots; ++i) {
        const EncounterSlot before = table.Table.Block.Slot(i);
        const EncounterSlot after = table.After.Slot(i);
        if (before.Level != after.Level) {
            image.WriteAt(table.Table.LevelAt[size_t(i)], 1, &after.Level);
            ++changed;
        }
        if (before.Species != after.Species) {
            image.WriteAt(table.Table.SpeciesAt[size_t(i)], 1, &after.Species);
            ++changed;
        }
    }
    return changed;
}

} // namespace

RandomizeResult Randomize(const RomImage& image, quint64 seed, const RandomizeSettings& settings,
                          NameChoice names) {
    // The default table holds the English names alone.
    const SpeciesNameTable shown =
        names == NameChoice::English ? SpeciesNameTable() : image.NameTable();
    settings.Check();
    const WildTables wild = CollectWildTables(image);
    std::vector<WildTable> tables;
    std::vector<WildTable> undrawn;
    for (const WildTable& table : wild.Tables)
        (Included(table, settings) ? tables : undrawn).push_back(table);
    const bool needStats = settings.SimilarStrength || settings.TypeThemes;
    const SpeciesPool pool(settings,
                           needStats ? ReadSpeciesStats(image) : std::vector<SpeciesStats>());
    if (pool.Allowed().empty())
        throw RandomizeError(QStringLiteral("No species is left to draw: every one is banned"));

    const bool areaMode = settings.Mode == RandomizeMode::Area;
    DrawPlan plan;
    plan.Positions = PositionsOf(tables, areaMode);
    plan.TableTypes.resize(tables.size());
    plan.NewDex.assign(plan.Positions.size(), 0);
    if (areaMode && !settings.TypeThemes)
        CheckAreaNeeds(plan, tables, pool);
    SplitMix64 species = StreamFor(seed, SpeciesStream);
    if (settings.CatchEmAll) {
        SplitMix64 placement = StreamFor(seed, PlacementStream);
        PlanCatchEmAll(plan, tables, pool, areaMode, settings.TypeThemes, placement, shown);
    }
    if (settings.TypeThemes) {
        SplitMix64 types = StreamFor(seed, TypeStream);
        DrawTypes(plan, tables, pool, areaMode, types);
    }
    if (settings.Mode == RandomizeMode::Global)
        DrawGlobal(plan, pool, species);
    else
        DrawByTable(plan, pool, areaMode, species);

    RandomizeResult result{
        image, {}, wild.LeftAlone, 0, BannedStaying(undrawn, settings.Banned, shown)};
    for (size_t t = 0; t < tables.size(); ++t)
        result.Tables.push_back({tables[t], tables[t].Block, plan.TableTypes[t]});
    for (size_t i = 0; i < plan.Positions.size(); ++i) {
        const Position& p = plan.Positions[i];
        EncounterBlock& after = result.Tables[p.Table].After;
        for (int slot : p.Slots)
            after.SetSlot(slot, {after.Slot(slot).Level, SpeciesIds[size_t(plan.NewDex[i])]});
    }
    if (settings.LevelPercent > 0) {
        SplitMix64 levels = StreamFor(seed, LevelStream);
        DrawLevels(result.Tables, settings.LevelPercent, levels);
    }
    for (const RandomizedTable& table : result.Tables)
        result.ChangedBytes += WriteSlots(result.Image, table);
    return result;
}

} // namespace corvessa
