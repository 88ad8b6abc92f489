#pragma once

#include "code_fixture.h"
#include "release_fixture.h"
#include "rod_fixture.h"

// ROM hacks whose fishing code differs from the cartridge's for some rods and not others, as
// most hacks built from the disassemblies do.
namespace fishing_hack {

// Red, whose Old Rod draws from a list of the hack's own: where the cartridge loads its one
// entry with `lb bc, 5, MAGIKARP`, ItemUseOldRod calls the hack's routine. The Good and the
// Super Rod keep the cartridge's code and tables.
inline RomBuilder RedWithOwnOldRod() {
    RomBuilder rom = ReleaseRom(release_headers::UsRed, corvessa::PointerTable::RedBlueOffset, 248);
    rods::PutRedBlueRods(rom);
    code::PutRodCode(rom, rods::RedBlueUs.OldRod);
    code::PutSuperRodGroupsCode(rom, rods::RedBlueUs.SuperRod);
    code::PutBytes(rom, rods::RedBlueUs.OldRod - 1, {0xCD, 0x00, 0x7F}); // call PickOldRodMon
    return rom;
}

// Yellow, with Old and Good Rod code of its own, that keeps the cartridge's Super Rod records
// and the ReadSuperRodData that walks them.
inline RomBuilder YellowWithOwnOldAndGoodRod() {
    RomBuilder rom = ReleaseRom(release_headers::UsYellow, corvessa::PointerTable::YellowOffset,
                                249, rods::YellowSize);
    rods::PutRecords(
        rom, rods::YellowUs.SuperRod,
        {{0, {{5, rods::Magikarp}, {10, rods::Poliwag}, {15, rods::Goldeen}, {20, rods::Horsea}}},
         {23, rods::LakeSlots()}});
    code::PutSuperRodRecordsCode(rom, rods::YellowUs.SuperRod);
    return rom;
}

} // namespace fishing_hack
