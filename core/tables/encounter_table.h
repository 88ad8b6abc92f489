#pragma once

#include "tables/encounter_block.h"

#include <QString>
#include <array>
#include <vector>

namespace corvessa {

struct RodList;
class RodTables;

enum class TableKind { Land, Water, OldRod, GoodRod, SuperRod };

// "land", "water", "Old Rod", "Good Rod", "Super Rod".
QString KindName(TableKind kind);
constexpr bool IsRod(TableKind kind) {
    return kind != TableKind::Land && kind != TableKind::Water;
}

// One table of an image: its entries, where each entry's bytes lie, and the maps that read it.
struct EncounterTable {
    TableKind Kind = TableKind::Land; // as its first map reads it
    qint32 Offset = 0;     // the rate byte, the Old Rod's species byte, a rod list's first byte
    std::vector<int> Maps; // ascending; none for the Old and Good Rod, which every map shares
    std::vector<TableKind> ReadAs; // how each of Maps reads it
    bool MixedKinds = false;       // the land table of one map is the water table of another
    EncounterBlock Block;          // the slots as read; a rod table fills the first Slots of them
    int Slots = MaxSlots;
    std::array<qint32, MaxSlots> LevelAt{};
    std::array<qint32, MaxSlots> SpeciesAt{};
    std::array<int, MaxSlots> Chances{}; // entry i is picked Chances[i] times out of OutOf
    int OutOf = 256;

    // The maps that read it as kind, ascending.
    std::vector<int> MapsReadingAs(TableKind kind) const;
    // The bytes from First() up to End() hold the table.
    // A land or water table is one block from its rate byte on: every map's table is compared
    // with every other's, so that case stays cheap.
    qint32 First() const { return IsRod(Kind) ? RodFirst() : Offset; }
    qint32 End() const { return IsRod(Kind) ? RodEnd() : Offset + Block.Size(); }
    // Whether a byte from First() up to End() is also one of other's.
    bool SharesBytesWith(const EncounterTable& other) const {
        return First() < other.End() && other.First() < End();
    }

  private:
    // A rod's entries lie where its layout puts them: the lowest and past the highest byte.
    qint32 RodFirst() const;
    qint32 RodEnd() const;
};

// A land or water table at offset, read by no map yet, its slots picked as slots says.
EncounterTable LandOrWaterTable(TableKind kind, qint32 offset, const EncounterBlock& block,
                                const WildSlots& shape);
// The rod tables' entries; a Super Rod list with every map that fishes from it.
EncounterTable OldRodTable(const RodTables& rods);
EncounterTable GoodRodTable(const RodTables& rods);
EncounterTable SuperRodTable(const RodList& list);

// One species of a table: picked Chance times out of OutOf.
struct SpeciesChance {
    quint8 Species = 0;
    int Chance = 0;
    int OutOf = 0;
};

// "9.8%" for 25 out of 256: a chance as a percentage with one decimal.
QString ChancePercent(int chance, int outOf);

// The entries' chances summed per species code, highest first; ties keep entry order.
std::vector<SpeciesChance> SpeciesChances(const EncounterTable& table);
// The same for a land or water table whose slots are picked as slots says.
std::vector<SpeciesChance> SpeciesChances(const EncounterBlock& block, const WildSlots& shape);

} // namespace corvessa
