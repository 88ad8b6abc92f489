#pragma once

#include "map_state.h"
#include "pointer_table.h"

#include <QList>
#include <array>

namespace corvessa {

class RomImage;

using AllMaps = std::array<MapState, MapCount>;

// Every map of the image, read as the window reads one.
AllMaps ReadAllMaps(const RomImage& image);
// The other maps at the same data offset that have at least one present table.
QList<int> SharedWith(const AllMaps& maps, int map);

} // namespace corvessa
