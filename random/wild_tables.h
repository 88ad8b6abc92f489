#pragma once

#include "encounter_block.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace corvessa {

class RomImage;

enum class TableKind { Land, Water, OldRod, GoodRod, SuperRod };

QString KindName(TableKind kind);
bool IsRod(TableKind kind);

// One table's bytes in the image, with every map that reads them.
struct WildTable {
    qint32 Offset = 0; // the rate byte, the Old Rod's species byte, a rod list's first byte
    TableKind Kind = TableKind::Land;
    std::vector<int> Maps;   // ascending; none for the Old and Good Rod, which every map shares
    bool Reachable = false;  // one of its maps is a real one; every rod table is
    bool MixedKinds = false; // the land table of one map is the water table of another
    EncounterBlock Block;    // the slots as read; a rod table fills the first Slots of them
    int Slots = SlotCount;
    std::array<qint32, SlotCount> LevelAt{};
    std::array<qint32, SlotCount> SpeciesAt{};

    // The bytes from First() up to End() hold the table.
    qint32 First() const;
    qint32 End() const;
};

// "the land table of map 12 "Route 1"", "the Old Rod", "the Super Rod list of map 23 ...".
QString TableLabel(const WildTable& table);

struct WildTables {
    int EndMap = 0;                // the first map past the pointer table's end, or MapCount
    std::vector<WildTable> Tables; // land and water by first map, land first; then the rods
    QStringList LeftAlone;         // why tables that could not be changed safely were left out
};

// The present tables of every map before the end marker, each distinct table once, then the
// rod tables when the image holds them: the Old Rod, the Good Rod and each Super Rod list
// that a map before the end marker fishes from. Tables that overlap another at a different
// start, or run past the image's end, are left out, with a line in LeftAlone saying why.
WildTables CollectWildTables(const RomImage& image);

} // namespace corvessa
