#pragma once

#include "rod_fixture.h"
#include "rom_builder.h"

// The image the editing tests work on, for the window and its document alike.
namespace edit_fixture {

enum Map : int { Route1 = 12, Route2 = 13, Route12 = 23, Route21 = 32 };

// Route 1 with both tables, Route 2 with land, Route 12 with land and a Super Rod list of four,
// Route 21 with all three sheets: land, water and a Super Rod list of two that other maps share.
inline RomBuilder Fixture() {
    RomBuilder rom('R');
    rom.Pointer(Route1, 0xE400).Block(0xE400, 10, FullSlots()).Block(0xE415, 5, FullSlots());
    rom.Pointer(Route2, 0xD100).Block(0xD100, 20, FullSlots());
    rom.Pointer(Route12, 0xD200).Block(0xD200, 15, FullSlots());
    rom.Pointer(Route21, 0xD300).Block(0xD300, 25, FullSlots()).Block(0xD315, 5, FullSlots());
    rods::PutRedBlueRods(rom);
    return rom;
}

} // namespace edit_fixture
