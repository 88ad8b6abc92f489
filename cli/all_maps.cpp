#include "all_maps.h"

namespace corvessa {

AllMaps ReadAllMaps(const RomImage& image) {
    AllMaps maps;
    for (int m = 0; m < MapCount; ++m)
        maps[m].ReadMapBlocks(image, quint8(m));
    return maps;
}

QList<int> SharedWith(const AllMaps& maps, int map) {
    QList<int> others;
    for (int m = 0; m < MapCount; ++m) {
        const MapState& other = maps[m];
        if (m != map && other.MapOffset() == maps[map].MapOffset() &&
            (other.LandPresent() || other.WaterPresent()))
            others.append(m);
    }
    return others;
}

} // namespace corvessa
