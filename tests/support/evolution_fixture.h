#pragma once

#include "code_fixture.h"
#include "species/evolutions.h"
#include "species/species_table.h"

#include <QByteArray>
#include <map>
#include <vector>

// Writes an evolution pointer table as the cartridges lay it out: 190 pointers in internal
// species order, then each species' list (method, [item,] level, species code; 0 ends it) and
// an empty learnset, all in the table's bank. Species not named get an empty list.
namespace evo {

using Lines = std::map<int, std::vector<corvessa::Evolution>>; // by species index

// A level, stone or trade step into a species index.
inline corvessa::Evolution ByLevel(int level, int into) {
    return {corvessa::EvolutionMethod::Level, level, 0, into};
}
inline corvessa::Evolution ByItem(quint8 stone, int into) {
    return {corvessa::EvolutionMethod::Item, 1, stone, into};
}
inline corvessa::Evolution ByTrade(int into) {
    return {corvessa::EvolutionMethod::Trade, 1, 0, into};
}

inline void WriteEvolutions(QByteArray& rom, qint32 table, const Lines& lines) {
    const qint32 bankStart = table / 0x4000 * 0x4000;
    qint32 at = table + 2 * corvessa::InternalSpeciesCount;
    if (rom.size() < bankStart + 0x4000)
        rom.resize(bankStart + 0x4000, '\0');
    const auto put = [&](qint32 offset, int value) { rom[offset] = char(quint8(value)); };
    for (int code = 1; code <= corvessa::InternalSpeciesCount; ++code) {
        const int pointer = at - bankStart + 0x4000;
        put(table + 2 * (code - 1), pointer & 0xFF);
        put(table + 2 * (code - 1) + 1, pointer >> 8);
        const std::optional<int> index = corvessa::FindSpeciesIndex(quint8(code));
        const auto line = index ? lines.find(*index) : lines.end();
        if (line != lines.end()) {
            for (const corvessa::Evolution& e : line->second) {
                put(at++, int(e.Method));
                if (e.Method == corvessa::EvolutionMethod::Item)
                    put(at++, e.Item);
                put(at++, e.Level);
                put(at++, corvessa::SpeciesIds[size_t(e.Into)]);
            }
        }
        put(at++, 0); // the evolutions' end
        put(at++, 0); // an empty learnset
    }
}

// The Red and Blue cartridges' table offset, and Yellow's.
constexpr qint32 RedBlueTable = 0x3B05C;
constexpr qint32 YellowTable = 0x3B1E5;

// The evolution items' codes.
constexpr quint8 MoonStone = 0x0A;
constexpr quint8 FireStone = 0x20;
constexpr quint8 ThunderStone = 0x21;
constexpr quint8 WaterStone = 0x22;

// A line of each kind: three stages by level and trade, a stone, and Eevee's three stones.
inline Lines CartridgeLines() {
    return {{66, {ByLevel(28, 67)}}, // Machop
            {67, {ByTrade(68)}},     // Machoke
            {25, {ByItem(ThunderStone, 26)}},
            {35, {ByItem(MoonStone, 36)}},
            {133, {ByItem(FireStone, 136), ByItem(ThunderStone, 135), ByItem(WaterStone, 134)}}};
}

// The routines that look a species up in the table, as the assembler writes them; each reads
// the table at file offset table, from its own bank.
// clang-format off
enum class Reader { AfterBattle, WriteMoves, YellowLearnset };

inline void PutReader(RomBuilder& rom, Reader reader, qint32 routine, qint32 table) {
    using code::High;
    using code::Low;
    const int t = code::AddressOf(table);
    switch (reader) {
    case Reader::AfterBattle:
        code::PutBytes(rom, routine, {
            0xFA, 0x8D, 0xCF,       // ld a, [wEvoOldSpecies]
            0x3D,                   // dec a
            0x06, 0x00,             // ld b, 0
            0x21, Low(t), High(t),  // ld hl, EvosMovesPointerTable
            0x87,                   // add a
            0xCB, 0x10,             // rl b
            0x4F,                   // ld c, a
            0x09,                   // add hl, bc
            0x2A,                   // ld a, [hli]
            0x66,                   // ld h, [hl]
            0x6F,                   // ld l, a
            0xE5,                   // push hl
            0xFA, 0x91, 0xCF,       // ld a, [wCurPartySpecies]
            0xF5,                   // push af
            0xAF,                   // xor a
            0xEA, 0x49, 0xCC,       // ld [wMonDataLocation], a
            0xCD, 0x36, 0x13,       // call LoadMonData
        });
        break;
    case Reader::WriteMoves:
        code::PutBytes(rom, routine, {
            0xCD, 0x16, 0x3E,       // call GetPredefRegisters
            0xE5,                   // push hl
            0xD5,                   // push de
            0xC5,                   // push bc
            0x21, Low(t), High(t),  // ld hl, EvosMovesPointerTable
            0x06, 0x00,             // ld b, 0
            0xFA, 0x91, 0xCF,       // ld a, [wCurPartySpecies]
            0x3D,                   // dec a
            0x87,                   // add a
            0xCB, 0x10,             // rl b
            0x4F,                   // ld c, a
            0x09,                   // add hl, bc
            0x2A,                   // ld a, [hli]
            0x66,                   // ld h, [hl]
            0x6F,                   // ld l, a
            0x2A,                   // .skipEvoEntriesLoop: ld a, [hli]
            0xA7,                   // and a
            0x20, 0xFC,             // jr nz, .skipEvoEntriesLoop
            0x18, 0x01,             // jr .firstMove
        });
        break;
    case Reader::YellowLearnset:
        code::PutBytes(rom, routine, {
            0x21, Low(t), High(t),  // GetMonLearnset: ld hl, EvosMovesPointerTable
            0x06, 0x00,             // ld b, 0
            0xFA, 0x91, 0xCF,       // ld a, [wCurPartySpecies]
            0x3D,                   // dec a
            0x4F,                   // ld c, a
            0x09,                   // add hl, bc
            0x09,                   // add hl, bc
            0x2A,                   // ld a, [hli]
            0x66,                   // ld h, [hl]
            0x6F,                   // ld l, a
            0x2A,                   // .skipEvolutionDataLoop: ld a, [hli]
            0xA7,                   // and a
            0x20, 0xFC,             // jr nz, .skipEvolutionDataLoop
            0xC9,                   // ret
        });
        break;
    }
}
// clang-format on

} // namespace evo
