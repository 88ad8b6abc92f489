#pragma once

#include "rom_builder.h"

#include <QtGlobal>
#include <initializer_list>

// The routines that read the tables, as the assembler writes them from the disassemblies, at
// the file offsets given; operands that are RAM or other routines carry plausible addresses.
// The byte lists keep one instruction a line, as the disassemblies write them.
// clang-format off
namespace code {

constexpr qint32 BankSize = 0x4000;

// The address code in bank offset / 0x4000 uses for offset.
inline int AddressOf(qint32 offset) {
    return offset < BankSize ? offset : offset % BankSize + BankSize;
}

inline void PutBytes(RomBuilder& rom, qint32 at, std::initializer_list<int> bytes) {
    for (int b : bytes)
        rom.Put(at++, quint8(b));
}

inline int Low(int word) {
    return word & 0xFF;
}
inline int High(int word) {
    return word >> 8 & 0xFF;
}

// LoadWildData at routine, reading the table at file offset table; slotBytes is the byte
// count of each copy (20 for ten slots). Its 51 bytes end where the cartridges' table begins.
inline void PutWildLoader(RomBuilder& rom, qint32 routine, qint32 table, int slotBytes = 20) {
    const int t = AddressOf(table);
    PutBytes(rom, routine, {
        0x21, Low(t), High(t),  // ld hl, WildDataPointers
        0xFA, 0x5E, 0xD3,       // ld a, [wCurMap]
        0x4F,                   // ld c, a
        0x06, 0x00,             // ld b, 0
        0x09,                   // add hl, bc
        0x09,                   // add hl, bc
        0x2A,                   // ld a, [hli]
        0x66,                   // ld h, [hl]
        0x6F,                   // ld l, a
        0x2A,                   // ld a, [hli]
        0xEA, 0xEF, 0xD0,       // ld [wGrassRate], a
        0xA7,                   // and a
        0x28, 0x0F,             // jr z, .NoGrassData
        0xE5,                   // push hl
        0x11, 0xF0, 0xD0,       // ld de, wGrassMons
        0x01, slotBytes, 0x00,  // ld bc, WILDDATA_LENGTH - 1
        0xCD, 0xB5, 0x00,       // call CopyData
        0xE1,                   // pop hl
        0x01, slotBytes, 0x00,  // ld bc, WILDDATA_LENGTH - 1
        0x09,                   // add hl, bc
        0x2A,                   // .NoGrassData: ld a, [hli]
        0xEA, 0x87, 0xD8,       // ld [wWaterRate], a
        0xA7,                   // and a
        0xC8,                   // ret z
        0x11, 0x88, 0xD8,       // ld de, wWaterMons
        0x01, slotBytes, 0x00,  // ld bc, WILDDATA_LENGTH - 1
        0xC3, 0xB5, 0x00,       // jp CopyData
    });
}
constexpr qint32 WildLoaderSize = 51;

// TryDoWildEncounter's pick of a slot through WildMonEncounterSlotChances at file offset table,
// from `ld b, a` on, at routine in the same bank.
inline void PutSlotPick(RomBuilder& rom, qint32 routine, qint32 table) {
    const int t = AddressOf(table);
    PutBytes(rom, routine, {
        0xF0, 0xD4,             // ldh a, [hRandomSub]
        0x47,                   // ld b, a
        0x21, Low(t), High(t),  // ld hl, WildMonEncounterSlotChances
        0x2A,                   // .determineEncounterSlot: ld a, [hli]
        0xB8,                   // cp b
        0x30, 0x03,             // jr nc, .gotEncounterSlot
        0x23,                   // inc hl
        0x18, 0xF9,             // jr .determineEncounterSlot
        0x4E,                   // .gotEncounterSlot: ld c, [hl]
        0x21, 0xD8, 0xD8,       // ld hl, wGrassMons
    });
}

// The chance table at offset: each threshold with twice its slot's index, as pret's
// `wild_chance` writes them.
inline void PutChanceTable(RomBuilder& rom, qint32 offset, std::initializer_list<int> thresholds) {
    int slot = 0;
    for (int threshold : thresholds) {
        rom.Put(offset + 2 * slot, quint8(threshold)).Put(offset + 2 * slot + 1, quint8(2 * slot));
        ++slot;
    }
}

// An image of letter's game laid out as its US cartridge but whose header names no release (its
// cartridge type is another), as a hack's may: its table is found through the game's loader.
inline RomBuilder NoReleaseRom(char letter) {
    RomBuilder rom(letter);
    const qint32 table = letter == 'Y' ? corvessa::PointerTable::YellowOffset
                                       : corvessa::PointerTable::RedBlueOffset;
    rom.Put(0x147, 0x00);
    PutWildLoader(rom, table - WildLoaderSize, table);
    return rom;
}

// Ends Red's table at map end, as a hack with fewer maps does: the release's own check wants
// its 248, so the game's loader, right before the table as on the cartridge, leads to it.
inline void EndRedTableAt(RomBuilder& rom, int end) {
    rom.Pointer(quint8(end), 0xFFFF + 0x8000);
    PutWildLoader(rom, corvessa::PointerTable::RedBlueOffset - WildLoaderSize,
                  corvessa::PointerTable::RedBlueOffset);
}

// ItemUseOldRod, ItemUseGoodRod, then GoodRodMons, ItemUseSuperRod and RodResponse, as the
// cartridges lay them out: the Old Rod's species byte at oldRod, GoodRodMons at oldRod + 0x2C.
inline void PutRodCode(RomBuilder& rom, qint32 oldRod) {
    const qint32 oldCode = oldRod - 7;
    const qint32 goodCode = oldRod + 6;
    const qint32 goodMons = oldRod + 0x2C;
    const qint32 response = goodMons + 4 + 10;
    const int g = AddressOf(goodMons);
    PutBytes(rom, oldCode, {
        0xCD, 0xDB, 0x62,       // ItemUseOldRod: call FishingInit
        0xDA, 0x22, 0x6F,       // jp c, ItemUseNotTime
        0x01, 0x85, 0x05,       // lb bc, 5, MAGIKARP
        0x3E, 0x01,             // ld a, $1
        0x18, response - (oldCode + 13), // jr RodResponse
    });
    PutBytes(rom, goodCode, {
        0xCD, 0xDB, 0x62,       // ItemUseGoodRod: call FishingInit
        0xDA, 0x22, 0x6F,       // jp c, ItemUseNotTime
        0xCD, 0x0D, 0x3E,       // .RandomLoop: call Random
        0xCB, 0x3F,             // srl a
        0x38, 0x12,             // jr c, .SetBite
        0xE6, 0x03,             // and %11
        0xFE, 0x02,             // cp 2
        0x30, 0xF3,             // jr nc, .RandomLoop
        0x21, Low(g), High(g),  // ld hl, GoodRodMons
        0x87,                   // add a
        0x4F,                   // ld c, a
        0x06, 0x00,             // ld b, 0
        0x09,                   // add hl, bc
        0x46,                   // ld b, [hl]
        0x23,                   // inc hl
        0x4E,                   // ld c, [hl]
        0xA7,                   // and a
        0x3E, 0x00,             // .SetBite: ld a, 0
        0x17,                   // rla
        0xEE, 0x01,             // xor 1
        0x18, response - (goodCode + 38), // jr RodResponse
    });
    PutBytes(rom, goodMons + 4, {
        0xCD, 0xDB, 0x62,       // ItemUseSuperRod: call FishingInit
        0xDA, 0x22, 0x6F,       // jp c, ItemUseNotTime
        0xCD, 0xEA, 0x68,       // call ReadSuperRodData
        0x7B,                   // ld a, e
    });
}

// Red's ReadSuperRodData, its 47 bytes right before SuperRodData at index.
inline void PutSuperRodGroupsCode(RomBuilder& rom, qint32 index) {
    const int t = AddressOf(index);
    PutBytes(rom, index - 0x2F, {
        0xFA, 0x5E, 0xD3,       // ld a, [wCurMap]
        0x11, 0x03, 0x00,       // ld de, 3
        0x21, Low(t), High(t),  // ld hl, SuperRodData
        0xCD, 0xDE, 0x3D,       // call IsInArray
        0x38, 0x03,             // jr c, .ReadFishingGroup
        0x1E, 0x02,             // ld e, $2
        0xC9,                   // ret
        0x23,                   // .ReadFishingGroup: inc hl
        0x2A,                   // ld a, [hli]
        0x66,                   // ld h, [hl]
        0x6F,                   // ld l, a
        0x46,                   // ld b, [hl]
        0x23,                   // inc hl
        0x1E, 0x00,             // ld e, $0
        0xCD, 0x0D, 0x3E,       // .RandomLoop: call Random
        0xCB, 0x3F,             // srl a
        0xD8,                   // ret c
        0xE6, 0x03,             // and %11
        0xB8,                   // cp b
        0x30, 0xF5,             // jr nc, .RandomLoop
        0x87,                   // add a
        0x4F,                   // ld c, a
        0x06, 0x00,             // ld b, $0
        0x09,                   // add hl, bc
        0x46,                   // ld b, [hl]
        0x23,                   // inc hl
        0x4E,                   // ld c, [hl]
        0x1E, 0x01,             // ld e, $1
        0xC9,                   // ret
    });
}

// Yellow's ReadSuperRodData and GenerateRandomFishingEncounter, 54 bytes right before
// SuperRodFishingSlots at first.
inline void PutSuperRodRecordsCode(RomBuilder& rom, qint32 first) {
    const qint32 routine = first - 0x36;
    const int t = AddressOf(first);
    const int generate = AddressOf(routine + 29);
    PutBytes(rom, routine, {
        0xFA, 0x5E, 0xD3,       // ld a, [wCurMap]
        0x4F,                   // ld c, a
        0x21, Low(t), High(t),  // ld hl, SuperRodFishingSlots
        0x2A,                   // .loop: ld a, [hli]
        0xFE, 0xFF,             // cp $ff
        0x28, 0x0D,             // jr z, .notfound
        0xB9,                   // cp c
        0x28, 0x06,             // jr z, .found
        0x11, 0x08, 0x00,       // ld de, $8
        0x19,                   // add hl, de
        0x18, 0xF2,             // jr .loop
        0xCD, Low(generate), High(generate), // .found: call GenerateRandomFishingEncounter
        0xC9,                   // ret
        0x11, 0x00, 0x00,       // .notfound: ld de, $0
        0xC9,                   // ret
        0xCD, 0x0D, 0x3E,       // GenerateRandomFishingEncounter: call Random
        0xFE, 0x66,             // cp $66
        0x38, 0x0E,             // jr c, .asm_f5ed6
        0x23, 0x23,             // inc hl; inc hl
        0xFE, 0xB2,             // cp $b2
        0x38, 0x08,             // jr c, .asm_f5ed6
        0x23, 0x23,             // inc hl; inc hl
        0xFE, 0xE5,             // cp $e5
        0x38, 0x02,             // jr c, .asm_f5ed6
        0x23, 0x23,             // inc hl; inc hl
        0x5E,                   // .asm_f5ed6: ld e, [hl]
        0x23,                   // inc hl
        0x56,                   // ld d, [hl]
        0xC9,                   // ret
    });
}

// GetMonHeader in the home bank at routine: Red's, which reads Mew apart, or Yellow's.
inline void PutGetMonHeader(RomBuilder& rom, qint32 routine, qint32 baseStats, qint32 mewStats,
                            bool yellow) {
    const int bank = baseStats / BankSize;
    const int s = AddressOf(baseStats);
    if (yellow)
        PutBytes(rom, routine, {
            0xF0, 0xB8,         // ldh a, [hLoadedROMBank]
            0xF5,               // push af
            0x3E, bank,         // ld a, BANK(BaseStats)
            0xCD, 0x2D, 0x3E,   // call BankswitchCommon
        });
    else
        PutBytes(rom, routine, {
            0xF0, 0xB8,         // ldh a, [hLoadedROMBank]
            0xF5,               // push af
            0x3E, bank,         // ld a, BANK(BaseStats)
            0xE0, 0xB8,         // ldh [hLoadedROMBank], a
            0xEA, 0x00, 0x20,   // ld [rROMB], a
        });
    // Past the fossils' and the ghost's checks, and Mew's on Red.
    const qint32 own = routine + (yellow ? 51 : 57);
    PutBytes(rom, own - 5, {
        0x3E, 0x4B,             // predef IndexToPokedex: ld a, IndexToPokedex's number
        0xCD, 0xF5, 0x3E,       // call Predef
    });
    PutBytes(rom, own, {
        0xFA, 0x1E, 0xD1,       // ld a, [wPokedexNum]
        0x3D,                   // dec a
        0x01, 28, 0x00,         // ld bc, BASE_DATA_SIZE
        0x21, Low(s), High(s),  // ld hl, BaseStats
        0xCD, 0x76, 0x3A,       // call AddNTimes
        0x11, 0x0B, 0xD0,       // ld de, wMonHeader
        0x01, 28, 0x00,         // ld bc, BASE_DATA_SIZE
        0xCD, 0xB5, 0x00,       // call CopyData
    });
    if (yellow || mewStats == 0)
        return;
    const int m = AddressOf(mewStats);
    PutBytes(rom, own + 34, {
        0x21, Low(m), High(m),  // .mew: ld hl, MewBaseStats
        0x11, 0x0B, 0xD0,       // ld de, wMonHeader
        0x01, 28, 0x00,         // ld bc, BASE_DATA_SIZE
        0x3E, mewStats / BankSize, // ld a, BANK(MewBaseStats)
        0xCD, 0xD1, 0x00,       // call FarCopyData
    });
}
constexpr qint32 GetMonHeaderAt = 0x1537;

// Base stats whose entries begin with their Pokédex numbers; Mew's apart where mewStats is.
inline void PutBaseStats(RomBuilder& rom, qint32 baseStats, qint32 mewStats) {
    const int entries = mewStats ? 150 : 151;
    for (int i = 0; i < entries; ++i)
        rom.Put(baseStats + 28 * i, quint8(i + 1));
    if (mewStats)
        rom.Put(mewStats, 151);
}

} // namespace code
// clang-format on
