#pragma once

#include "rom_builder.h"

#include <QMetaType>
#include <string_view>

// The header fields that tell the releases apart, as a test writes them.
struct FixtureHeader {
    std::string_view Title;
    std::string_view Maker; // at 0x13F; empty leaves the bytes there alone
    quint8 CartridgeType = 0;
    quint8 Destination = 0;
    quint8 Version = 0;
};
Q_DECLARE_METATYPE(FixtureHeader)

// An image with header and a wild pointer table at table laid out as on a cartridge: every
// map before endMap points at the empty block (two zero rates) right after the table, and
// endMap's entry is 0xFFFF.
inline RomBuilder ReleaseRom(const FixtureHeader& header, qint32 table, int endMap,
                             qsizetype size = 0x10000) {
    RomBuilder rom('\0', size);
    rom.Text(0x134, header.Title)
        .Text(0x13F, header.Maker)
        .Put(0x147, header.CartridgeType)
        .Put(0x14A, header.Destination)
        .Put(0x14C, header.Version);
    const qint32 emptyBlock = table + 2 * (endMap + 1);
    for (int map = 0; map < endMap; ++map)
        rom.Pointer(quint8(map), emptyBlock, table);
    rom.Put(table + 2 * endMap, 0xFF).Put(table + 2 * endMap + 1, 0xFF);
    return rom;
}

// The headers of the known releases, as the cartridges hold them.
namespace release_headers {
constexpr FixtureHeader UsRed{"POKEMON RED", {}, 0x13, 0x01, 0x00};
constexpr FixtureHeader UsBlue{"POKEMON BLUE", {}, 0x13, 0x01, 0x00};
constexpr FixtureHeader EuropeRed{"POKEMON RED", {}, 0x1B, 0x01, 0x00};
constexpr FixtureHeader EuropeBlue{"POKEMON BLUE", {}, 0x1B, 0x01, 0x00};
constexpr FixtureHeader JapanRed{"POKEMON RED", {}, 0x03, 0x00, 0x00};
constexpr FixtureHeader JapanRed11{"POKEMON RED", {}, 0x03, 0x00, 0x01};
constexpr FixtureHeader JapanGreen{"POKEMON GREEN", {}, 0x03, 0x00, 0x00};
constexpr FixtureHeader JapanGreen11{"POKEMON GREEN", {}, 0x03, 0x00, 0x01};
constexpr FixtureHeader JapanBlue{"POKEMON BLUE", {}, 0x03, 0x00, 0x00};
constexpr FixtureHeader UsYellow{"POKEMON YELLOW", {}, 0x1B, 0x01, 0x00};
constexpr FixtureHeader FrenchYellow{"POKEMON YEL", "APSF", 0x1B, 0x01, 0x00};
constexpr FixtureHeader JapanYellow{"POKEMON YELLOW", {}, 0x13, 0x00, 0x00};
constexpr FixtureHeader JapanYellow11{"POKEMON YELLOW", {}, 0x13, 0x00, 0x01};
constexpr FixtureHeader JapanYellow12{"POKEMON YELLOW", {}, 0x13, 0x00, 0x02};
constexpr FixtureHeader JapanYellow13{"POKEMON YELLOW", {}, 0x13, 0x00, 0x03};
} // namespace release_headers
