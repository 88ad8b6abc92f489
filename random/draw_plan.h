#pragma once

#include "species_pool.h"
#include "split_mix64.h"
#include "wild_tables.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace corvessa {

class SpeciesNameTable;

// The slots of one table that one draw fills: a single slot in slots mode, and in area
// mode every slot of one species.
struct Position {
    size_t Table = 0;
    std::vector<int> Slots;
    int OldDex = 0;
};

// What a run decides before it writes: each table's type and the species of each position.
struct DrawPlan {
    std::vector<Position> Positions;
    std::vector<std::optional<quint8>> TableTypes; // by table
    std::vector<int> NewDex;                       // by position; 0 while undecided
};

class StageRule;

// Picks each table's type and places every allowed species in a reachable table, or throws
// RandomizeError saying why it cannot, the species named by names. With stages, only the
// species that can stand in a reachable slot by level are placed; the others are returned,
// each with why.
QStringList PlanCatchEmAll(DrawPlan& plan, const std::vector<WildTable>& tables,
                           const SpeciesPool& pool, bool areaMode, bool typeThemes,
                           SplitMix64& random, const SpeciesNameTable& names,
                           const StageRule* stages = nullptr);

// The types a table of the given need may draw: those with at least need allowed species.
std::vector<quint8> EligibleTypes(const SpeciesPool& pool, int need);

} // namespace corvessa
