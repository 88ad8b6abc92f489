#pragma once

#include "encounter_block.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace corvessa {

class RomImage;

enum class TableKind { Land, Water };

QString KindName(TableKind kind);

// One table's bytes in the image, with every map that reads them.
struct WildTable {
    qint32 Offset = 0;
    TableKind Kind = TableKind::Land;
    std::vector<int> Maps;   // ascending
    bool Reachable = false;  // one of its maps is a real one
    bool MixedKinds = false; // the land table of one map is the water table of another
    EncounterBlock Block;

    // Where slot i's level byte lies; its species byte follows.
    qint32 SlotOffset(int i) const { return Offset + 1 + 2 * i; }
};

struct WildTables {
    int EndMap = 0;                // the first map past the pointer table's end, or MapCount
    std::vector<WildTable> Tables; // by first map, land before water
    QStringList LeftAlone;         // why tables that could not be changed safely were left out
};

// The map whose pointer entry is 0xFFFF, the end marker, or MapCount when none is.
int PointerTableEnd(const RomImage& image);

// The present tables of every map before the end marker, each distinct table once.
// Tables that overlap another at a different start, or run past the image's end, are left
// out, with a line in LeftAlone saying why.
WildTables CollectWildTables(const RomImage& image);

} // namespace corvessa
