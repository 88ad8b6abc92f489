#pragma once

#include "rom_builder.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

// A cartridge-like image whose maps draw: the map header tables, the tilesets, one tileset's
// graphics and blockset, a few maps, and the code that reads them, at the places the US
// cartridges have them. Red tests a square's bottom right tile for the rate and its bottom left
// for the table; Yellow its bottom left for both.
namespace map_fixture {

// The tiles: 0 white, 1 black, 2 stripes (left half light gray), the water tile, the grass tile.
constexpr quint8 White = 0x00;
constexpr quint8 Black = 0x01;
constexpr quint8 Stripes = 0x02;
constexpr quint8 Water = 0x14;
constexpr quint8 Grass = 0x52;

// The blocks.
constexpr quint8 Plain = 0;     // all white
constexpr quint8 Meadow = 1;    // all grass
constexpr quint8 Lake = 2;      // all water
constexpr quint8 LeftShore = 3; // each square: water on the right, white on the left
constexpr quint8 Mixed = 4;     // row 0: white, black, stripes, grass; then white

// The maps the fixture draws: a route of 3×2 blocks, a cave (indoor), a forest (indoor, but its
// tileset is the forest's).
constexpr int Route = 12;
constexpr int Cave = 59;
constexpr int Forest = 51;
constexpr int ForestTileset = 3;
constexpr int CaveTileset = 17;
constexpr std::array<quint8, 6> RouteBlocks = {Mixed, Meadow, Lake, LeftShore, Plain, Meadow};
constexpr int RouteWidth = 3;
constexpr int RouteHeight = 2;

struct Places {
    qint32 Headers;
    int HeadersBank; // 0 where the table lies in bank 0
    qint32 Banks;
    qint32 Tilesets;
    qint32 Encounter; // TryDoWildEncounter's test
    int Maps;
    bool Yellow;
};

inline Places RedPlaces() {
    return {0x01AE, 0, 0xC23D, 0xC7BE, 0x13890, 248, false};
}
inline Places YellowPlaces() {
    return {0xFC1F2, 0x3F, 0xFC3E4, 0xC558, 0x1385A, 249, true};
}

constexpr int MapHeaderSize = 10;
constexpr qint32 MapData = 0x14000;  // bank 5: the headers and the block data
constexpr qint32 TileData = 0x18000; // bank 6: the blockset, then the graphics
constexpr int TileBank = 6;
constexpr int BlocksetAddress = 0x4000;
constexpr int GraphicsAddress = 0x4100;

inline void Bytes(RomBuilder& rom, qint32 at, std::initializer_list<int> bytes) {
    for (int b : bytes)
        rom.Put(at++, quint8(b));
}

inline void Word(RomBuilder& rom, qint32 at, int word) {
    rom.Put(at, quint8(word & 0xFF)).Put(at + 1, quint8(word >> 8));
}

inline int Address(qint32 offset) {
    return offset < 0x4000 ? offset : 0x4000 + offset % 0x4000;
}

// One tile's 16 bytes: each row the same low and high plane.
inline void Tile(RomBuilder& rom, quint8 tile, quint8 low, quint8 high) {
    const qint32 at = TileData + (GraphicsAddress - 0x4000) + 16 * tile;
    for (int row = 0; row < 8; ++row)
        rom.Put(at + 2 * row, low).Put(at + 2 * row + 1, high);
}

inline void Block(RomBuilder& rom, quint8 block, const std::array<quint8, 16>& tiles) {
    for (int i = 0; i < 16; ++i)
        rom.Put(TileData + 16 * block + i, tiles[size_t(i)]);
}

// A map header at offset: tileset, height, width, blocks.
inline void Header(RomBuilder& rom, qint32 at, int tileset, int height, int width, int blocks) {
    rom.Put(at, quint8(tileset)).Put(at + 1, quint8(height)).Put(at + 2, quint8(width));
    Word(rom, at + 3, blocks);
}

// The code that reads the tables, where the image's code would have it.
inline void Code(RomBuilder& rom, const Places& at) {
    if (at.Yellow) {
        // GetMapHeaderPointer, with the table's bank
        Bytes(rom, 0x3000,
              {0xF0, 0xB8, 0xF5, 0x3E, at.HeadersBank, 0xCD, 0x3E, 0x3E, 0xD5, 0xFA, 0x5E, 0xD3,
               0x5F, 0x16, 0x00, 0x21});
        Word(rom, 0x3010, Address(at.Headers));
        Bytes(rom, 0x3012, {0x19, 0x19, 0x2A, 0x66, 0x6F});
    } else {
        Bytes(rom, 0x1000, {0x21});
        Word(rom, 0x1001, at.Headers);
        Bytes(rom, 0x1003,
              {0xFA, 0x5E, 0xD3, 0xCB, 0x27, 0x30, 0x01, 0x24, 0x85, 0x6F, 0x30, 0x01, 0x24, 0x2A,
               0x66, 0x6F});
    }
    // SwitchToMapRomBank
    Bytes(rom, 0x1100,
          {0xE5, 0xC5, 0x4F, 0x06, 0x00, 0x3E, at.Banks / 0x4000, 0xCD, 0x5E, 0x3E, 0x21});
    Word(rom, 0x110B, Address(at.Banks));
    Bytes(rom, 0x110D, {0x09, 0x7E});
    // LoadTilesetHeader, in the bank of the table
    const qint32 loader = (at.Tilesets / 0x4000) * 0x4000 + 0x0100;
    Bytes(rom, loader, {0x87, 0x87, 0x47, 0x87, 0x80, 0x30, 0x01, 0x14, 0x5F, 0x21});
    Word(rom, loader + 10, Address(at.Tilesets));
    Bytes(rom, loader + 12, {0x19, 0x11, 0xD5, 0xD3, 0x0E, 0x0B});
    // TryDoWildEncounter: the rate's tile, then the table's
    const int rateTile = at.Yellow ? 0xC45C : 0xC45D;
    qint32 e = at.Encounter;
    Bytes(rom, e, {0x21,          rateTile & 0xFF,
                   rateTile >> 8, 0x4E,
                   0xFA,          0x35,
                   0xD5,          0xB9,
                   0xFA,          0x87,
                   0xD8,          0x28,
                   0x15,          0x3E,
                   Water,         0xB9,
                   0xFA,          0xEF,
                   0xD8,          0x28,
                   0x0D,          0xFA,
                   0x5E,          0xD3,
                   0xFE,          0x25,
                   0x38,          0x3E,
                   0xFA,          0x67,
                   0xD3,          0xFE,
                   ForestTileset, 0x28,
                   0x37,          0xFA,
                   0x87,          0xD8});
    e += 38;
    Bytes(rom, e, {0x47, 0xF0, 0xD3, 0xB8, 0x30, 0x2E,  0xF0, 0xD4, 0x47, 0x21, 0x18,
                   0x79, 0x2A, 0xB8, 0x30, 0x03, 0x23,  0x18, 0xF9, 0x4E, 0x21, 0x88,
                   0xD8, 0xFA, 0x5C, 0xC4, 0xFE, Water, 0x20, 0x03, 0x21, 0xF0, 0xD8});
}

// The maps into rom, which holds at least 0x1C000 bytes (and Yellow's tables): every map a 1×1
// map of plain white, but the route, the cave and the forest.
inline void PutMaps(RomBuilder& rom, const Places& at) {
    Code(rom, at);
    const int dataBank = MapData / 0x4000;
    const qint32 plainMap = MapData;
    const qint32 routeMap = MapData + 0x20;
    const qint32 caveMap = MapData + 0x40;
    const qint32 forestMap = MapData + 0x60;
    const qint32 blocks = MapData + 0x100;
    Header(rom, plainMap, 0, 1, 1, Address(blocks));
    Header(rom, routeMap, 0, RouteHeight, RouteWidth, Address(blocks + 0x10));
    Header(rom, caveMap, CaveTileset, 1, 1, Address(blocks));
    Header(rom, forestMap, ForestTileset, 1, 2, Address(blocks + 0x20));
    rom.Put(blocks, Plain);
    for (int i = 0; i < 6; ++i)
        rom.Put(blocks + 0x10 + i, RouteBlocks[size_t(i)]);
    rom.Put(blocks + 0x20, Plain).Put(blocks + 0x21, Meadow);
    for (int map = 0; map < at.Maps; ++map) {
        const qint32 header = map == Route    ? routeMap
                              : map == Cave   ? caveMap
                              : map == Forest ? forestMap
                                              : plainMap;
        Word(rom, at.Headers + 2 * map, Address(header));
        rom.Put(at.Banks + map, quint8(dataBank));
    }
    // 24 tilesets, all of the one sheet; the forest's and the overworld's have grass.
    for (int tileset = 0; tileset < 24; ++tileset) {
        const qint32 entry = at.Tilesets + 12 * tileset;
        rom.Put(entry, TileBank);
        Word(rom, entry + 1, BlocksetAddress);
        Word(rom, entry + 3, GraphicsAddress);
        Word(rom, entry + 5, 0x4700);
        rom.Put(entry + 10, tileset == 0 || tileset == ForestTileset ? Grass : 0xFF);
    }
    Tile(rom, White, 0x00, 0x00);
    Tile(rom, Black, 0xFF, 0xFF);
    Tile(rom, Stripes, 0xF0, 0x00);
    Tile(rom, Water, 0x00, 0xFF);
    Tile(rom, Grass, 0xAA, 0x55);
    auto all = [](quint8 tile) {
        std::array<quint8, 16> tiles;
        tiles.fill(tile);
        return tiles;
    };
    Block(rom, Plain, all(White));
    Block(rom, Meadow, all(Grass));
    Block(rom, Lake, all(Water));
    Block(rom, LeftShore,
          {White, Water, White, Water, White, Water, White, Water, White, Water, White, Water,
           White, Water, White, Water});
    Block(rom, Mixed,
          {White, Black, Stripes, Grass, White, White, White, White, White, White, White, White,
           White, White, White, White});
}

// PutMaps's image, the route with land and water tables, so that the window shows its tabs.
inline RomBuilder Build(const Places& at) {
    RomBuilder rom(at.Yellow ? 'Y' : 'R', at.Yellow ? 0x100000 : 0x20000);
    PutMaps(rom, at);
    constexpr qint32 RouteTables = 0xD400;
    rom.Pointer(Route, RouteTables,
                at.Yellow ? corvessa::PointerTable::YellowOffset
                          : corvessa::PointerTable::RedBlueOffset)
        .Block(RouteTables, 25, FullSlots())
        .Block(RouteTables + 21, 5, FullSlots());
    return rom;
}

// The shade of each pixel of a tile's row, leftmost first.
inline std::array<quint8, 8> TileRow(quint8 tile) {
    switch (tile) {
    case Black:
        return {3, 3, 3, 3, 3, 3, 3, 3};
    case Stripes:
        return {1, 1, 1, 1, 0, 0, 0, 0};
    case Water:
        return {2, 2, 2, 2, 2, 2, 2, 2};
    case Grass:
        return {1, 2, 1, 2, 1, 2, 1, 2};
    default:
        return {0, 0, 0, 0, 0, 0, 0, 0};
    }
}

// The tile at tile column x, row y of the route.
inline quint8 RouteTile(int x, int y) {
    const quint8 block = RouteBlocks[size_t((y / 4) * RouteWidth + x / 4)];
    const int i = (y % 4) * 4 + x % 4;
    switch (block) {
    case Meadow:
        return Grass;
    case Lake:
        return Water;
    case LeftShore:
        return i % 2 ? Water : White;
    case Mixed:
        return i < 4 ? std::array<quint8, 4>{White, Black, Stripes, Grass}[size_t(i)] : White;
    default:
        return White;
    }
}

} // namespace map_fixture
