#pragma once

#include "map_state.h"
#include "pointer_table.h"

#include <QList>
#include <array>

namespace corvessa {

class RomImage;

using AllMaps = std::array<MapState, MapCount>;

// Every map before the table's end, read as the window reads one; later maps stay blank.
AllMaps ReadAllMaps(const RomImage& image);
// Whether map's present tables and other's share at least one byte.
bool TablesOverlap(const MapState& map, const MapState& other);
// The other maps whose present tables share bytes with map's.
QList<int> SharedWith(const AllMaps& maps, int map);

} // namespace corvessa
