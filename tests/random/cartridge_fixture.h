#pragma once

#include "rod_fixture.h"
#include "stats_fixture.h"

// A Red, Blue or Yellow image laid out like a cartridge: the pointer table ends with 0xFFFF
// (at map 248, or 249 in Yellow), the empty block of two zero rates follows it, and the
// tables follow that. Every map without a table of its own points at the empty block.
//   map 12  Route 1, as on the cartridge, right after the empty block
//   map 13  Route 2
//   map 14  Route 3, slot 9 at level 150     map 21  Route 10, land and water
//   maps 30, 31  Route 19 and Route 20 share one water table, with no land table
//   map 51  Viridian Forest                  map 59  Mt. Moon
//   map 105 "** Bad Map **", a land table no player reaches
// The entries after the end marker are the bytes that follow the table; the first of them
// points at 0x8000, where a block with a rate lies that must never be touched.
namespace cartridge_fixture {

using corvessa::EncounterSlot;

struct MapTables {
    int Map;
    quint8 LandRate;
    std::vector<EncounterSlot> Land;
    quint8 WaterRate;
    std::vector<EncounterSlot> Water;
};

constexpr qint32 PastEndBlock = 0x8000;

inline qint32 PointerTableOf(char letter) {
    return letter == 'Y' ? corvessa::PointerTable::YellowOffset
                         : corvessa::PointerTable::RedBlueOffset;
}

inline int EndMapOf(char letter) {
    return letter == 'Y' ? 249 : 248;
}

inline const std::vector<MapTables>& Maps() {
    static const std::vector<MapTables> maps = {
        {12,
         25,
         {{3, 0x24},
          {3, 0xA5},
          {3, 0xA5},
          {2, 0xA5},
          {2, 0x24},
          {3, 0x24},
          {3, 0x24},
          {4, 0xA5},
          {4, 0x24},
          {5, 0x24}},
         0,
         {}},
        {13,
         25,
         {{3, 0xA5},
          {3, 0x24},
          {4, 0x24},
          {4, 0xA5},
          {2, 0x24},
          {5, 0x70},
          {5, 0x7B},
          {5, 0x24},
          {4, 0x70},
          {5, 0x7B}},
         0,
         {}},
        {14,
         20,
         {{6, 0x24},
          {5, 0x05},
          {7, 0x24},
          {6, 0x05},
          {7, 0x05},
          {8, 0x24},
          {8, 0x05},
          {3, 0x64},
          {5, 0x64},
          {150, 0x64}},
         0,
         {}},
        {21,
         15,
         {{16, 0x06},
          {16, 0x05},
          {14, 0x06},
          {11, 0x6C},
          {13, 0x05},
          {15, 0x6C},
          {17, 0x6C},
          {16, 0x60},
          {13, 0x05},
          {17, 0x60}},
         5,
         {{15, 0x18},
          {20, 0x18},
          {25, 0x18},
          {30, 0x18},
          {35, 0x18},
          {30, 0x9B},
          {35, 0x9B},
          {40, 0x9B},
          {45, 0x9B},
          {40, 0x17}}},
        {51,
         8,
         {{4, 0x7B},
          {5, 0x70},
          {3, 0x7B},
          {5, 0x7B},
          {4, 0x70},
          {6, 0x7B},
          {4, 0x7C},
          {3, 0x71},
          {3, 0x54},
          {5, 0x54}},
         0,
         {}},
        {59,
         10,
         {{8, 0x6B},
          {7, 0x6B},
          {9, 0x6B},
          {8, 0xA9},
          {6, 0x6B},
          {10, 0x6B},
          {10, 0xA9},
          {8, 0x6D},
          {11, 0x6B},
          {8, 0x04}},
         0,
         {}},
        {105,
         15,
         {{9, 0x54},
          {9, 0x54},
          {9, 0x54},
          {9, 0x54},
          {9, 0x54},
          {9, 0x54},
          {9, 0x54},
          {9, 0x54},
          {9, 0x54},
          {9, 0x54}},
         0,
         {}},
    };
    return maps;
}

// The Route 19 and 20 water table, on no land table: slots of Tentacool and Tentacruel.
inline std::vector<EncounterSlot> SharedWater() {
    return {{5, 0x18},  {10, 0x18}, {15, 0x18}, {5, 0x18},  {10, 0x18},
            {15, 0x18}, {20, 0x18}, {30, 0x18}, {35, 0x9B}, {40, 0x9B}};
}

struct Cartridge {
    RomBuilder Rom;
    std::vector<std::pair<int, qint32>> Offsets; // map, data offset
    qint32 SharedWaterOffset = 0;

    qint32 OffsetOf(int map) const {
        for (const auto& [m, offset] : Offsets) {
            if (m == map)
                return offset;
        }
        return 0;
    }
};

// The US header of the game, so that the image is told as that release.
inline void PutHeader(RomBuilder& rom, char letter) {
    rom.Text(0x134, letter == 'Y'   ? "POKEMON YELLOW"
                    : letter == 'B' ? "POKEMON BLUE"
                                    : "POKEMON RED");
    rom.Put(0x147, letter == 'Y' ? 0x1B : 0x13).Put(0x14A, 0x01).Put(0x14C, 0x00);
}

// With rods, the rod tables of the rod fixture: Red and Blue's three groups behind seven
// maps, or Yellow's two records.
inline Cartridge MakeCartridge(char letter = 'R', bool withRods = false) {
    const qsizetype size = withRods && letter == 'Y' ? rods::YellowSize : stats_fixture::ImageSize;
    Cartridge cart{RomBuilder(letter, size), {}, 0};
    RomBuilder& rom = cart.Rom;
    PutHeader(rom, letter);
    stats_fixture::PutStats(rom, letter,
                            {stats_fixture::Bulbasaur, stats_fixture::Mewtwo, stats_fixture::Mew});
    const qint32 table = PointerTableOf(letter);
    const int end = EndMapOf(letter);
    const qint32 empty = table + 2 * end + 2;
    for (int map = 0; map < end; ++map)
        rom.Pointer(quint8(map), empty, table);
    rom.Put(table + 2 * end, 0xFF).Put(table + 2 * end + 1, 0xFF);
    qint32 at = empty + 2;
    for (const MapTables& tables : Maps()) {
        rom.Pointer(quint8(tables.Map), at, table);
        cart.Offsets.push_back({tables.Map, at});
        rom.Block(at, tables.LandRate, tables.Land);
        at += tables.LandRate ? corvessa::MaxBlockSize : 1;
        rom.Block(at, tables.WaterRate, tables.Water);
        at += tables.WaterRate ? corvessa::MaxBlockSize : 1;
    }
    cart.SharedWaterOffset = at + 1;
    for (int map : {30, 31}) {
        rom.Pointer(quint8(map), at, table);
        cart.Offsets.push_back({map, at});
    }
    rom.Block(at, 0).Block(at + 1, 3, SharedWater()).Block(at + 22, 0);
    rom.Block(PastEndBlock, 10, FullSlots());
    if (withRods && letter == 'Y')
        rods::PutYellowRods(rom);
    else if (withRods)
        rods::PutRedBlueRods(rom);
    return cart;
}

} // namespace cartridge_fixture
