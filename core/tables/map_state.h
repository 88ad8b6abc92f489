#pragma once

#include "tables/encounter_block.h"
#include "tables/rod_tables.h"

#include <QString>
#include <array>

namespace corvessa {

class RomImage;

// The current map's two encounter tables and its Super Rod list, and where they came from.
class MapState {
  public:
    // Reads map m of image through the game's pointer table, and its Super Rod list from rods,
    // the image's rod tables; without rods, reads them first. A map from the table's end on,
    // or of an image with no table found, has no tables.
    void ReadMapBlocks(const RomImage& image, quint8 map, const RodTables& rods);
    void ReadMapBlocks(const RomImage& image, quint8 map);
    bool LandPresent() const { return LandData.Present(); }
    bool WaterPresent() const { return WaterData.Present(); }
    bool FishingPresent() const { return FishingData.Present(); }
    // The file offset the map's pointer leads to, in the wild table's bank; 0 for a map
    // without one.
    qint32 MapOffset() const { return PointerOffset; }
    // "$" and the hex offset of each block, present or not.
    QString LandOffsetText() const;
    QString WaterOffsetText() const;
    // "$" and the hex offset of the Super Rod list, or "" when the map has none.
    QString FishingOffsetText() const;
    // Where each block goes back to in the image.
    qint32 LandCommitOffset() const { return DataOffset; }
    qint32 WaterCommitOffset() const {
        return LandPresent() ? DataOffset + LandData.Size() : DataOffset;
    }

    EncounterBlock LandData; // each of the image's slot count
    EncounterBlock WaterData;
    std::array<quint8, 2> PointerBytes{}; // low, high
    QString OffsetHex; // MapOffset() as upper-case hex, empty for a map without a pointer
    qint32 PointerOffset = 0;
    qint32 DataOffset = 0; // offset of the first present block, 0 when none is
    qint32 WaterOffset = 0;
    // The map's Super Rod list; none when it has none or the image has no rod tables.
    RodList FishingData;
    QList<int> FishingShared; // the other maps that fish from the same list
};

} // namespace corvessa
