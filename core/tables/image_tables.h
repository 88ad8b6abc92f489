#pragma once

#include "layout/pointer_table.h"
#include "tables/encounter_table.h"
#include "tables/map_state.h"
#include "tables/rod_tables.h"

#include <QList>
#include <array>
#include <vector>

namespace corvessa {

class RomImage;

// Every table of an image, each once with the maps that read it, and every map as the window
// reads one; the rod tables are read once for all of them.
struct ImageTables {
    int EndMap = 0;  // the first map past the pointer table's end, or MapCount
    WildSlots Slots; // how many slots each land and water table holds, and their chances
    RodTables Rods;
    std::array<MapState, MapCount> Maps; // each map before EndMap; the later ones stay blank
    // The present land and water tables of the maps before EndMap, by first map, a map's land
    // table first; then, when the image holds rod tables, the Old Rod, the Good Rod and each
    // Super Rod list in the order of the game's index, with every map that fishes from it.
    std::vector<EncounterTable> Tables;

    // The other maps whose present land or water tables share a byte with map's, ascending.
    QList<int> SharedWith(int map) const { return Shared[size_t(map)]; }
    // SharedWith of every map, found once for all of them when the tables are read.
    std::array<QList<int>, MapCount> Shared;
    // The table map reads as kind, or none; the Old and Good Rod for any map.
    const EncounterTable* Find(TableKind kind, int map) const;
};

ImageTables ReadImageTables(const RomImage& image);

} // namespace corvessa
