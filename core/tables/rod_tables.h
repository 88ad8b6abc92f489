#pragma once

#include "layout/rod_offsets.h"
#include "tables/encounter_block.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace corvessa {

class RomImage;

constexpr int MaxRodSlots = 4;
constexpr int GoodRodSlots = 2;
// How often each entry of a Super Rod record is picked, out of 256.
constexpr std::array<int, MaxRodSlots> RecordChances = {102, 76, 51, 27};

// One Super Rod list: a group of the index, or one map's record.
struct RodList {
    qint32 Offset = 0;      // the group's count byte, or the record's map byte
    qint32 SlotsOffset = 0; // the first pair
    SuperRodLayout Layout = SuperRodLayout::Groups;
    int Count = 0; // 1 to 4
    std::array<EncounterSlot, MaxRodSlots> Slots{};
    QList<int> Maps; // every map that fishes from it, in index order

    bool Present() const { return Count > 0; }
    // Entry i is picked Chance(i) times out of OutOf().
    int Chance(int i) const;
    int OutOf() const;
    // The bytes of entry i: the level's and the species'.
    qint32 LevelOffset(int i) const;
    qint32 SpeciesOffset(int i) const;

    friend bool operator==(const RodList&, const RodList&) = default;
};

// The game's Old, Good and Super Rod tables, each present or absent on its own.
class RodTables {
  public:
    // Reads the three tables at the one candidate whose checks all hold; none or several
    // leave them absent. Never reads or trusts a byte before its check.
    void ReadRodTables(const RomImage& image, std::span<const RodOffsets> candidates);
    // Each table where the image's layout found it; absent where it found none.
    void ReadRodTables(const RomImage& image);
    // Whether any of the three was read.
    bool Present() const { return Found[0] || Found[1] || Found[2]; }
    bool Has(RodKind kind) const { return Found[size_t(kind)]; }
    // Why a rod the layout did not find was not found; empty for one read.
    const QString& Problem(RodKind kind) const { return Problems[size_t(kind)]; }
    // The Super Rod list map fishes from, or none.
    const RodList* SuperRodFor(int map) const;
    RodList* SuperRodFor(int map);
    // The other maps that fish from map's list.
    QList<int> SharedWith(int map) const;
    // Whether any of the length bytes from offset is one the tables or their checks rest on:
    // an entry, a count, the index, a map byte or the Old Rod's instruction.
    bool Overlaps(qint32 offset, qint32 length) const;
    // The offset of every entry's level and species byte.
    std::vector<qint32> EntryOffsets() const;

    RodOffsets Offsets;
    EncounterSlot OldRod;
    std::array<EncounterSlot, GoodRodSlots> GoodRod{};
    std::vector<RodList> SuperRod;

  private:
    std::array<bool, 3> Found{}; // by RodKind
    std::array<QString, 3> Problems;
    std::vector<std::pair<qint32, qint32>> Held; // [from, to) of every byte they rest on
};

// Whether the rod tables at offsets pass every check in image.
bool RodTablesHold(const QByteArray& image, const RodOffsets& offsets);
// The bytes [from, to) that one rod's table at offset and its checks rest on; none where its
// checks fail.
std::optional<std::vector<std::pair<qint32, qint32>>>
RodHolds(const QByteArray& image, RodKind kind, qint32 offset,
         SuperRodLayout layout = SuperRodLayout::Groups);

} // namespace corvessa
