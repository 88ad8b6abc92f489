#pragma once

#include "tables/encounter_table.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace corvessa {

class RomImage;

// One table the randomizer may draw for, with whether a player can meet it.
struct WildTable : EncounterTable {
    bool Reachable = false; // one of its maps is a real one; every rod table is
    QStringList MapNames;   // the image's name of each of its maps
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
