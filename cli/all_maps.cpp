/*
 * Reads every map's tables from an image and finds maps whose land or water tables share bytes.
 * TableStarts gathers the commit offsets of one map's present tables, at most two. TablesOverlap
 * compares each pair of them as ranges of BlockSize bytes.
 */
#include "all_maps.h"

#include "rom_image.h"

namespace corvessa {

namespace {

// Where each present table lies, [start, start + BlockSize); the rest of the list is empty.
struct TableStarts {
    explicit TableStarts(const MapState& state) {
        if (state.LandPresent())
            Starts[Count++] = state.LandCommitOffset();
        if (state.WaterPresent())
            Starts[Count++] = state.WaterCommitOffset();
    }
    const qint32* begin() const { return Starts.data(); }
    const qint32* end() const { return Starts.data() + Count; }

    std::array<qint32, 2> Starts{};
    int Count = 0;
};

} // namespace

AllMaps ReadAllMaps(const RomImage& image) {
    AllMaps maps;
    const int end = TableEnd(image);
    for (int m = 0; m < end; ++m)
        maps[m].ReadMapBlocks(image, quint8(m));
    return maps;
}

bool TablesOverlap(const MapState& map, const MapState& other) {
    for (qint32 a : TableStarts(map)) {
        for (qint32 b : TableStarts(other)) {
            // The half-open ranges meet when each starts before the other ends. If BlockSize were
            // 20, starts 100 and 119 would overlap, but 100 and 120 would not.
            if (a < b + BlockSize && b < a + BlockSize)
                return true;
        }
    }
    return false;
}

QList<int> SharedWith(const AllMaps& maps, int map) {
    QList<int> others;
    for (int m = 0; m < MapCount; ++m) {
        if (m != map && TablesOverlap(maps[map], maps[m]))
            others.append(m);
    }
    return others;
}

} // namespace corvessa
