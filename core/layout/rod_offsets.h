#pragma once

#include <QtGlobal>

namespace corvessa {

// How a release keeps its Super Rod lists.
enum class SuperRodLayout : quint8 {
    Groups,  // an index of (map, pointer) records; a group: a count, then (level, species) pairs
    Records, // (map, four (species, level) pairs) records, one per map
};

// The three rods, each found and checked on its own.
enum class RodKind : quint8 { Old, Good, Super };

// Where a release keeps its rod tables; 0 where it has none.
struct RodOffsets {
    qint32 OldRod = 0;   // the species byte, the operand of an `ld bc` instruction
    qint32 GoodRod = 0;  // the first level byte of its two (level, species) pairs
    qint32 SuperRod = 0; // the index, or the first record
    SuperRodLayout Layout = SuperRodLayout::Groups;

    qint32 Of(RodKind kind) const {
        return kind == RodKind::Old ? OldRod : kind == RodKind::Good ? GoodRod : SuperRod;
    }
};

} // namespace corvessa
