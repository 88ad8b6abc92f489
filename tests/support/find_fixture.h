#pragma once

#include "rod_fixture.h"
#include "rom_builder.h"
#include "species/species_table.h"

// A Red image for Find: Route 1's land table; one water table that Route 19 and Route 20
// share; Power Plant's land table with Pikachu in slots 2 and 3; the Red and Blue rods.
namespace findrom {

constexpr int Route1 = 12;
constexpr int Route19 = 30;
constexpr int Route20 = 31;
constexpr int PowerPlant = 83;
constexpr qint32 Route1Land = 0xE400;
constexpr qint32 SharedWater = 0xD101;
constexpr int RedEnd = 248; // the pointer table's end marker

inline quint8 Code(const char* name) {
    return corvessa::SpeciesIds[*corvessa::FindSpeciesByName(QLatin1String(name))];
}

inline RomBuilder RedFixture() {
    using corvessa::EncounterSlot;
    RomBuilder rom('R');
    rom.Pointer(Route1, Route1Land).Block(Route1Land, 25, FullSlots());
    // A land rate of 0: the water table follows at once.
    rom.Pointer(Route19, SharedWater - 1).Pointer(Route20, SharedWater - 1);
    rom.Block(SharedWater, 5,
              std::vector<EncounterSlot>(corvessa::MaxSlots, {30, rods::Tentacool}));
    const quint8 voltorb = Code("Voltorb");
    const quint8 pikachu = Code("Pikachu");
    rom.Pointer(PowerPlant, 0xD200)
        .Block(0xD200, 10,
               {{21, voltorb},
                {21, voltorb},
                {20, pikachu},
                {24, pikachu},
                {23, voltorb},
                {23, voltorb},
                {32, voltorb},
                {33, voltorb},
                {33, voltorb},
                {36, voltorb}});
    rom.Pointer(RedEnd, 0xFFFF + 0x8000);
    rods::PutRedBlueRods(rom);
    return rom;
}

} // namespace findrom
