#pragma once

#include "code_fixture.h"
#include "hack_fixture.h"
#include "rom_builder.h"

#include <QByteArray>
#include <initializer_list>
#include <vector>

// A speedrun hack of Red built from the disassembly: its loader copies seven slots a table
// (`ld bc, $000E`) and its battle code picks a slot through a chance table of seven entries.
// Map 12 (Route 1) has a land table and a water table right behind it; map 13 a land table
// alone, followed by other data.
namespace sevenslot {

constexpr int Slots = 7;
constexpr qint32 TableSize = 1 + 2 * Slots;
constexpr qint32 SlotPick = 0x13900; // in bank 4, as TryDoWildEncounter is
constexpr qint32 Chances = 0x13918;  // WildMonEncounterSlotChances
constexpr int Route1 = hack::Route1;
constexpr qint32 Route1Land = hack::Route1Block;
constexpr qint32 Route1Water = Route1Land + TableSize;
constexpr int Route2 = 13;
constexpr qint32 Route2Land = 0x42100;
constexpr qint32 Route2After = Route2Land + TableSize; // other data

// Picked 51, 51, 39, 39, 26, 25 and 25 times out of 256.
constexpr std::initializer_list<int> Thresholds = {50, 101, 140, 179, 205, 230, 255};
inline const std::vector<int> ChanceList = {51, 51, 39, 39, 26, 25, 25};

inline std::vector<corvessa::EncounterSlot> LandSlots() {
    return {{3, 0x24}, {3, 0xA5}, {4, 0x24}, {4, 0xA5}, {2, 0x24}, {5, 0x24}, {6, 0x05}};
}
inline std::vector<corvessa::EncounterSlot> WaterSlots() {
    return {{15, 0x18}, {15, 0x18}, {20, 0x18}, {20, 0x17}, {25, 0x17}, {30, 0x17}, {35, 0x16}};
}

// chances: the chance table's thresholds; grassBytes and waterBytes the loader's counts.
inline RomBuilder SevenSlotHack(std::initializer_list<int> thresholds = Thresholds,
                                int grassBytes = 2 * Slots, int waterBytes = 2 * Slots) {
    RomBuilder rom = hack::HackOfRed(grassBytes);
    // The loader's water copy: its third `ld bc` operand.
    rom.Put(hack::Loader + code::WildLoaderSize - 5, quint8(waterBytes));
    // Clear the fixture's own ten-slot table before laying out seven-slot ones.
    for (qint32 at = Route1Land; at < Route1Land + 0x20; ++at)
        rom.Put(at, 0);
    rom.Block(Route1Land, 25, LandSlots()).Block(Route1Water, 3, WaterSlots());
    hack::PutPointer(rom, hack::Table, Route2, Route2Land);
    rom.Block(Route2Land, 15, LandSlots());
    for (qint32 at = Route2After; at < Route2After + 8; ++at)
        rom.Put(at, 0xEE);
    code::PutSlotPick(rom, SlotPick, Chances);
    code::PutChanceTable(rom, Chances, thresholds);
    return rom;
}

} // namespace sevenslot
