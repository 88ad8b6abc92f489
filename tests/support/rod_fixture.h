#pragma once

#include "rom_builder.h"
#include "tables/rod_tables.h"

#include <utility>
#include <vector>

// Rod tables laid out as on the cartridges, at the offsets given.
namespace rods {

using corvessa::EncounterSlot;
using corvessa::RodOffsets;
using corvessa::SuperRodLayout;

constexpr RodOffsets RedBlueUs{0xE253, 0xE27F, 0xE919, SuperRodLayout::Groups};
constexpr RodOffsets RedBlueGerman{0xE24C, 0xE278, 0xE912, SuperRodLayout::Groups};
constexpr RodOffsets RedBlueFrench{0xE243, 0xE26F, 0xE909, SuperRodLayout::Groups};
constexpr RodOffsets RedBlueSpanish{0xE255, 0xE281, 0xE91B, SuperRodLayout::Groups};
constexpr RodOffsets YellowUs{0xE100, 0xE12C, 0xF5EDA, SuperRodLayout::Records};

// Big enough for Yellow's records.
constexpr qsizetype YellowSize = 0xF6000;

constexpr quint8 Magikarp = 0x85;
constexpr quint8 Goldeen = 0x9D;
constexpr quint8 Poliwag = 0x47;
constexpr quint8 Psyduck = 0x2F;
constexpr quint8 Krabby = 0x4E;
constexpr quint8 Tentacool = 0x18;
constexpr quint8 Staryu = 0x1B;
constexpr quint8 Horsea = 0x5C;

// The Old Rod inside its instruction, and the Good Rod's two pairs.
inline void PutOldAndGoodRod(RomBuilder& rom, const RodOffsets& at) {
    rom.Put(at.OldRod - 1, 0x01).Put(at.OldRod, Magikarp).Put(at.OldRod + 1, 5);
    rom.Put(at.OldRod + 2, 0x3E).Put(at.OldRod + 3, 0x01);
    rom.Put(at.GoodRod, 10).Put(at.GoodRod + 1, Goldeen);
    rom.Put(at.GoodRod + 2, 10).Put(at.GoodRod + 3, Poliwag);
}

// A group: its count, then (level, species) pairs.
inline void PutGroup(RomBuilder& rom, qint32 offset, const std::vector<EncounterSlot>& entries) {
    rom.Put(offset, quint8(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        rom.Put(offset + 1 + 2 * qint32(i), entries[i].Level)
            .Put(offset + 2 + 2 * qint32(i), entries[i].Species);
}

// The index: (map, pointer to the group at offset) records and the end marker.
inline void PutIndex(RomBuilder& rom, qint32 index,
                     const std::vector<std::pair<quint8, qint32>>& records) {
    qint32 at = index;
    for (const auto& [map, group] : records) {
        const qint32 pointer = group - 0x8000;
        rom.Put(at, map).Put(at + 1, quint8(pointer & 0xFF)).Put(at + 2, quint8(pointer >> 8));
        at += 3;
    }
    rom.Put(at, 0xFF);
}

// Yellow's records: the map, then four (species, level) pairs; and the end marker.
inline void PutRecords(RomBuilder& rom, qint32 first,
                       const std::vector<std::pair<quint8, std::vector<EncounterSlot>>>& records) {
    qint32 at = first;
    for (const auto& [map, entries] : records) {
        rom.Put(at, map);
        for (size_t i = 0; i < entries.size(); ++i)
            rom.Put(at + 1 + 2 * qint32(i), entries[i].Species)
                .Put(at + 2 + 2 * qint32(i), entries[i].Level);
        at += 9;
    }
    rom.Put(at, 0xFF);
}

// Group offsets of the Red and Blue fixture.
constexpr qint32 SeaGroup = 0xE980;  // count 2: Cinnabar Island, Route 20, Route 21, Seafoam (3)
constexpr qint32 TownGroup = 0xE990; // count 1: Pallet Town, Viridian City
constexpr qint32 LakeGroup = 0xE9A0; // count 4: Route 12

inline const std::vector<EncounterSlot>& SeaSlots() {
    static const std::vector<EncounterSlot> entries{{15, Tentacool}, {15, Staryu}};
    return entries;
}
inline const std::vector<EncounterSlot>& LakeSlots() {
    static const std::vector<EncounterSlot> entries{
        {15, Psyduck}, {15, Goldeen}, {20, Krabby}, {25, Horsea}};
    return entries;
}

// Red and Blue rods at offsets: three groups behind seven maps.
inline void PutRedBlueRods(RomBuilder& rom, const RodOffsets& at = RedBlueUs) {
    PutOldAndGoodRod(rom, at);
    const qint32 shift = at.SuperRod - RedBlueUs.SuperRod;
    PutGroup(rom, SeaGroup + shift, SeaSlots());
    PutGroup(rom, TownGroup + shift, {{5, Magikarp}});
    PutGroup(rom, LakeGroup + shift, LakeSlots());
    PutIndex(rom, at.SuperRod,
             {{0, TownGroup + shift},
              {1, TownGroup + shift},
              {8, SeaGroup + shift},
              {23, LakeGroup + shift},
              {31, SeaGroup + shift},
              {32, SeaGroup + shift},
              {160, SeaGroup + shift}});
}

// Yellow's rods: records for Pallet Town and Route 12.
inline void PutYellowRods(RomBuilder& rom, const RodOffsets& at = YellowUs) {
    PutOldAndGoodRod(rom, at);
    PutRecords(
        rom, at.SuperRod,
        {{0, {{5, Magikarp}, {10, Poliwag}, {15, Goldeen}, {20, Horsea}}}, {23, LakeSlots()}});
}

} // namespace rods
