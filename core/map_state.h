#pragma once

#include "encounter_block.h"
#include "rod_tables.h"

#include <QString>
#include <array>

namespace corvessa {

class RomImage;

// The file offset a pointer leads to: the pointer + 0x8000, 0x8000 to 0x17FFF.
constexpr qint32 DataOffsetFor(quint8 low, quint8 high) {
    return 0x8000 + low + 0x100 * high;
}

// The current map's two encounter tables and its Super Rod list, and where they came from.
class MapState {
  public:
    // Reads map m of image through the game's pointer table, and its Super Rod list from rods,
    // the image's rod tables; without rods, reads them first.
    void ReadMapBlocks(const RomImage& image, quint8 map, const RodTables& rods);
    void ReadMapBlocks(const RomImage& image, quint8 map);
    // Writes the present blocks back where they were read from, none when DataOffset is 0.
    void SavePkmn(RomImage& image) const;
    // SavePkmn, and then the Super Rod list, which lies apart from the blocks: all of a map
    // that the window edits.
    void SaveWithFishing(RomImage& image) const;

    bool LandPresent() const { return LandData.Present(); }
    bool WaterPresent() const { return WaterData.Present(); }
    bool FishingPresent() const { return FishingData.Present(); }
    // The map's data offset: the pointer + 0x8000.
    qint32 MapOffset() const { return DataOffsetFor(PointerBytes[0], PointerBytes[1]); }
    // "$" and the hex offset of each block, present or not.
    QString LandOffsetText() const;
    QString WaterOffsetText() const;
    // "$" and the hex offset of the Super Rod list, or "" when the map has none.
    QString FishingOffsetText() const;
    // Where each block goes back to in the image.
    qint32 LandCommitOffset() const { return DataOffset; }
    qint32 WaterCommitOffset() const { return LandPresent() ? DataOffset + BlockSize : DataOffset; }

    EncounterBlock LandData;
    EncounterBlock WaterData;
    std::array<quint8, 2> PointerBytes{}; // low, high
    QString OffsetHex;
    qint32 DataOffset = 0; // offset of the first present block, 0 when none is
    qint32 WaterOffset = 0;
    // The map's Super Rod list; none when it has none or the image has no rod tables.
    RodList FishingData;
    QList<int> FishingShared; // the other maps that fish from the same list
};

// The pointer's data offset as upper-case hex: "D0DF" for 0x50DF, "17FFF" for 0xFFFF.
QString OffsetHexFor(quint8 low, quint8 high);

} // namespace corvessa
