#include "tables/map_state.h"

#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "text/byte_text.h"

namespace corvessa {

QString MapState::LandOffsetText() const {
    return OffsetText(MapOffset());
}

QString MapState::WaterOffsetText() const {
    return OffsetText(WaterOffset);
}

QString MapState::FishingOffsetText() const {
    if (!FishingPresent())
        return {};
    return OffsetText(FishingData.Offset);
}

void MapState::ReadMapBlocks(const RomImage& image, quint8 map) {
    RodTables rods;
    rods.ReadRodTables(image);
    ReadMapBlocks(image, map, rods);
}

void MapState::ReadMapBlocks(const RomImage& image, quint8 map, const RodTables& rods) {
    // Start from zeros, so that a short read never leaves another map's bytes behind.
    DataOffset = 0;
    LandData = {};
    WaterData = {};
    PointerBytes = {};
    FishingData = {};
    FishingShared = {};
    OffsetHex = QString();
    PointerOffset = 0;
    LandData.Slots = image.Layout().Slots.Count;
    WaterData.Slots = image.Layout().Slots.Count;
    // Past the end entry lie other data, never to be read or written as a table.
    if (map >= image.MapCount())
        return;
    if (const RodList* list = rods.SuperRodFor(map)) {
        FishingData = *list;
        FishingShared = rods.SharedWith(map);
    }

    const ImageLayout& layout = image.Layout();
    image.ReadAt(*layout.WildTable.Offset + 2 * map, 2, PointerBytes.data());
    const qint32 off = layout.DataOffset(PointerBytes[0] | PointerBytes[1] << 8);
    PointerOffset = off;
    OffsetHex = QString::number(off, 16).toUpper();

    const int size = layout.Slots.BlockSize();
    image.ReadAt(off, size, LandData.Bytes.data());
    if (LandData.Present()) {
        DataOffset = off;
        WaterOffset = off + size;
        image.ReadAt(WaterOffset, size, WaterData.Bytes.data());
    } else {
        // An absent land table is just its zero rate byte.
        WaterOffset = off + 1;
        image.ReadAt(WaterOffset, size, WaterData.Bytes.data());
        if (WaterData.Present())
            DataOffset = WaterOffset;
    }
}

} // namespace corvessa
