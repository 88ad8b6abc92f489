#pragma once

#include "map_fixture.h"
#include "rod_fixture.h"
#include "rom_builder.h"

// A Red image (or another game, through its table) with every presence case, a code without a
// species and one shared block:
//  map 0  land and water        map 2  water only        map 12  Route 1 as on the cartridge
//  map 1  land only             map 3  neither           map 13  shares map 1's block
// Route 1 lies over the pointers of maps 250 to 254, as on the cartridge, but with no end
// marker before them; every other map points at 0x8000, where only zeros lie.
namespace cli_fixture {

constexpr qint32 BothOffset = 0xD200;
constexpr qint32 LandOnlyOffset = 0xD240;
constexpr qint32 WaterOnlyOffset = 0xD280;
constexpr qint32 NeitherOffset = 0xD2C0;
constexpr qint32 Route1Offset = 0xD0DF;
constexpr quint8 NoSpecies = 0x1F;

inline std::vector<corvessa::EncounterSlot> Route1Slots() {
    return {{3, 0x24}, {3, 0xA5}, {3, 0xA5}, {2, 0xA5}, {2, 0x24},
            {3, 0x24}, {3, 0x24}, {4, 0xA5}, {4, 0x24}, {5, 0x24}};
}

inline RomBuilder Rom(char titleLetter = 'R',
                      qint32 table = corvessa::PointerTable::RedBlueOffset) {
    std::vector<corvessa::EncounterSlot> withUnknown = FullSlots();
    withUnknown[9] = {150, NoSpecies}; // as the tables behind unused map numbers may hold
    RomBuilder rom(titleLetter, 0x10000);
    rom.Pointer(0, BothOffset, table)
        .Block(BothOffset, 25, withUnknown)
        .Block(BothOffset + 21, 5, {{20, 0x85}, {15, 0x47}})
        .Pointer(1, LandOnlyOffset, table)
        .Block(LandOnlyOffset, 10, FullSlots())
        .Pointer(2, WaterOnlyOffset, table)
        .Block(WaterOnlyOffset + 1, 3, {{10, 0x85}})
        .Pointer(3, NeitherOffset, table)
        .Pointer(12, Route1Offset, table)
        .Block(Route1Offset, 25, Route1Slots())
        .Pointer(13, LandOnlyOffset, table);
    return rom;
}

// Where a cartridge's pointer table ends: the entry 0xFFFF at map 248 in Red and Blue and at
// map 249 in Yellow, then the empty block (two zero rates), then Route 1's table.
struct CartridgeLayout {
    qint32 Table;
    int EndMap;
    qint32 EndMarker;
    qint32 EmptyBlock;
    qint32 Route1;
};

inline CartridgeLayout Layout(char titleLetter) {
    const bool yellow = titleLetter == 'Y';
    const qint32 table =
        yellow ? corvessa::PointerTable::YellowOffset : corvessa::PointerTable::RedBlueOffset;
    const int end = yellow ? 249 : 248;
    return {table, end, table + 2 * end, table + 2 * end + 2, table + 2 * end + 4};
}

// Rom()'s maps 0 to 3 and 13, laid out as on a cartridge: Route 1 right after the table's end
// marker and the empty block, and every other map before the end pointing at the empty block.
inline RomBuilder CartridgeRom(char titleLetter = 'R') {
    const CartridgeLayout at = Layout(titleLetter);
    RomBuilder rom = Rom(titleLetter, at.Table);
    for (int m = 4; m < at.EndMap; ++m)
        rom.Pointer(quint8(m), at.EmptyBlock, at.Table);
    rom.Pointer(13, LandOnlyOffset, at.Table)
        .Pointer(12, at.Route1, at.Table)
        .Block(at.Route1, 25, Route1Slots())
        .Put(at.EndMarker, 0xFF)
        .Put(at.EndMarker + 1, 0xFF);
    return rom;
}

// The image the README's examples run on: 1 MiB of Red laid out like the cartridge around its
// pointer table, maps 0 to 247 at the empty block but map 12 at Route 1, the end marker at map
// 248, the rod tables as Red's, and maps that draw. The README shows CRC32s of exactly these
// bytes.
inline QByteArray ReadmeCartridge() {
    const CartridgeLayout at = Layout('R');
    RomBuilder rom('R', 0x100000);
    for (int map = 0; map < at.EndMap; ++map)
        rom.Pointer(quint8(map), map == 12 ? at.Route1 : at.EmptyBlock);
    rom.Put(at.EndMarker, 0xFF).Put(at.EndMarker + 1, 0xFF).Block(at.Route1, 25, Route1Slots());
    rods::PutRedBlueRods(rom);
    map_fixture::PutMaps(rom, map_fixture::RedPlaces());
    QByteArray bytes = rom.Data();
    bytes.replace(0x134, 8, "POKEMON ");
    return bytes;
}

} // namespace cli_fixture
