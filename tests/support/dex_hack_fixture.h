#pragma once

#include "code_fixture.h"
#include "evolution_fixture.h"
#include "hack_fixture.h"
#include "name_fixture.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A Red hack that stores each species by its Pokédex number and has 254 of them, as the
// disassembly builds one: its header still says POKEMON RED, its code compares species codes
// against 255 (`cp NUM_POKEMON_INDEXES + 1`), IndexToPokedex reads a Pokédex order that gives
// code k the number k, and its base stats, names and evolution table hold 254 entries each.
// Species past 151 are its own: "KODA152", "KODAKING", "KODA154" and so on in the image. Route 1
// (map 12 of its 200) holds Pidgeys and a Rattata, by their Pokédex numbers.
// clang-format off
namespace dex_hack {

constexpr int Species = 254;
constexpr qint32 Size = 0x48000;
constexpr qint32 StatusPalette = 0x3100; // SetPal_StatusScreen's compare, in bank 0
constexpr qint32 MonHeader = 0x3200;     // GetMonHeader, in bank 0
constexpr qint32 NameCode = 0x3300;      // GetMonName, in bank 0
constexpr qint32 DexCode = 0x40C00;      // IndexToPokedex, PokedexOrder right after it
constexpr qint32 DexOrder = DexCode + 20;
constexpr qint32 Stats = 0x38000;        // bank 0x0E
constexpr qint32 Evolutions = 0x3A000;   // bank 0x0E, with its reader
constexpr qint32 EvolutionReader = 0x3BF00;
constexpr qint32 Names = 0x3C000;        // bank 0x0F
constexpr int Pidgey = 16;
constexpr int Pidgeotto = 17;
constexpr int Rattata = 19;
constexpr int Slowpoke = 79;
constexpr int Magikarp = 129;
constexpr int Kodamon = 152; // the first of its own
constexpr int Kodaking = 153;

// A name of its own, as the image stores it.
inline QString StoredName(int dex) {
    if (dex <= 151)
        return corvessa::UsSpelling(dex);
    return dex == Kodaking ? QStringLiteral("KODAKING") : QStringLiteral("KODA%1").arg(dex);
}
// As the program writes it: "Koda152", "Kodaking".
inline QString Name(int dex) {
    return corvessa::WrittenName(StoredName(dex), corvessa::Charset::English);
}

inline void PutCode(RomBuilder& rom) {
    using code::High;
    using code::Low;
    code::PutBytes(rom, StatusPalette, {
        0x21, 0x10, 0x7F,       // ld hl, PalPacket_Empty
        0x11, 0x2E, 0xCF,       // ld de, wPalPacket
        0x01, 0x10, 0x00,       // ld bc, $10
        0xCD, 0xB5, 0x00,       // call CopyData
        0xFA, 0x91, 0xCF,       // ld a, [wcf91]
        0xFE, Species + 1,      // cp NUM_POKEMON_INDEXES + 1
        0x38, 0x02,             // jr c, .pokemon
        0x3E, 0x01,             // ld a, $1
        0xCD, 0x05, 0x5F,       // .pokemon: call DeterminePaletteIDOutOfBattle
    });
    const int stats = code::AddressOf(Stats);
    code::PutBytes(rom, MonHeader, {
        0xF0, 0xB8,             // GetMonHeader: ldh a, [hLoadedROMBank]
        0xF5,                   // push af
        0x3E, Stats / 0x4000,   // ld a, BANK(BaseStats)
        0xE0, 0xB8,             // ldh [hLoadedROMBank], a
        0xEA, 0x00, 0x20,       // ld [MBC1RomBank], a
        0xFA, 0x1E, 0xD1,       // ld a, [wPokedexNum]
        0x3D,                   // dec a
        0x01, 28, 0x00,         // ld bc, BASE_DATA_SIZE
        0x21, Low(stats), High(stats), // ld hl, BaseStats
        0xCD, 0x87, 0x3A,       // call AddNTimes
        0x11, 0x2F, 0xD0,       // ld de, wMonHeader
        0x01, 28, 0x00,         // ld bc, BASE_DATA_SIZE
        0xCD, 0xB5, 0x00,       // call CopyData
    });
    const int order = code::AddressOf(DexOrder);
    code::PutBytes(rom, DexCode, {
        0xC5,                   // IndexToPokedex: push bc
        0xE5,                   // push hl
        0xFA, 0x1E, 0xD1,       // ld a, [wd11e]
        0x3D,                   // dec a
        0x21, Low(order), High(order), // ld hl, PokedexOrder
        0x06, 0x00,             // ld b, 0
        0x4F,                   // ld c, a
        0x09,                   // add hl, bc
        0x7E,                   // ld a, [hl]
        0xEA, 0x1E, 0xD1,       // ld [wd11e], a
        0xE1,                   // pop hl
        0xC1,                   // pop bc
        0xC9,                   // ret
    });
    evo::PutReader(rom, evo::Reader::AfterBattle, EvolutionReader, Evolutions);
}
// clang-format on

// Pidgey evolves into Pidgeotto, and the hack's first species into its second.
inline void PutEvolutions(QByteArray& rom) {
    const qint32 bankStart = Evolutions / 0x4000 * 0x4000;
    qint32 at = Evolutions + 2 * Species;
    for (int code = 1; code <= Species; ++code) {
        const int pointer = at - bankStart + 0x4000;
        rom[Evolutions + 2 * (code - 1)] = char(pointer & 0xFF);
        rom[Evolutions + 2 * (code - 1) + 1] = char(pointer >> 8);
        if (code == Pidgey || code == Kodamon) {
            rom[at++] = char(1);
            rom[at++] = char(code == Pidgey ? 18 : 20);
            rom[at++] = char(code + 1);
        }
        rom[at++] = 0;
        rom[at++] = 0;
    }
}

// Every species of a type of its own by Pokédex number, stats growing with the number.
inline void PutStats(RomBuilder& rom) {
    for (int dex = 1; dex <= Species; ++dex) {
        const qint32 entry = Stats + 28 * (dex - 1);
        rom.Put(entry, quint8(dex));
        for (int i = 1; i <= 5; ++i)
            rom.Put(entry + i, quint8(20 + dex / 3));
        rom.Put(entry + 6, quint8(dex % 2 ? 0x14 : 0x15)).Put(entry + 7, 0x00).Put(entry + 8, 45);
    }
}

// Route 1: a Pidgey at level 3, a Rattata at 4, then Pidgeys at 5.
inline std::vector<corvessa::EncounterSlot> Route1Slots() {
    std::vector<corvessa::EncounterSlot> route1(10, {5, quint8(Pidgey)});
    route1[0] = {3, quint8(Pidgey)};
    route1[1] = {4, quint8(Rattata)};
    return route1;
}

// countOperand: what the code compares codes against, Species + 1 as built.
inline QByteArray DexHack(int countOperand = Species + 1) {
    RomBuilder rom = hack::HackOfRed();
    rom.Block(hack::Route1Block, 25, Route1Slots());
    PutCode(rom);
    rom.Put(StatusPalette + 16, quint8(countOperand));
    for (int code = 1; code <= Species; ++code)
        rom.Put(DexOrder + code - 1, quint8(code));
    PutStats(rom);
    QByteArray bytes = rom.Data();
    PutEvolutions(bytes);
    for (int code = 1; code <= Species; ++code)
        names::WriteEntry(bytes, Names, code,
                          corvessa::EncodeText(corvessa::Charset::English, StoredName(code)), 10);
    names::PutMonNameCode(bytes, NameCode, Names, 10);
    bytes.resize(Size, '\0');
    return bytes;
}

} // namespace dex_hack
