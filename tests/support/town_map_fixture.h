#pragma once

#include "code_fixture.h"
#include "hack_fixture.h"
#include "species/charset.h"

#include <QString>

// The Town Map of the renumbered hack: LoadTownMapEntry and its tables in bank 0x11, its
// first indoor map 38 where the cartridges' is 37.
namespace town_map {

constexpr qint32 Routine = 0x46000;
constexpr qint32 External = 0x46100;
constexpr qint32 Internal = 0x46200;
constexpr qint32 Names = 0x46400;
constexpr int FirstIndoor = 38;
constexpr int LastNamed = 189; // the ranges end here: the maps after it have no place

// LoadTownMapEntry, as the disassemblies write it.
inline void PutRoutine(RomBuilder& rom) {
    const int internal = code::AddressOf(Internal);
    const int external = code::AddressOf(External);
    code::PutBytes(rom, Routine,
                   {
                       0xFE,
                       FirstIndoor, // cp FIRST_INDOOR_MAP
                       0x38,
                       0x0F, // jr c, .external
                       0x01,
                       0x04,
                       0x00, // ld bc, 4
                       0x21,
                       code::Low(internal),
                       code::High(internal), // ld hl, InternalMapEntries
                       0xBE,                 // .loop: cp [hl]
                       0x38,
                       0x03, // jr c, .foundEntry
                       0x09, // add hl, bc
                       0x18,
                       0xFA, // jr .loop
                       0x23, // .foundEntry: inc hl
                       0x18,
                       0x09, // jr .readEntry
                       0x21,
                       code::Low(external),
                       code::High(external), // .external: ld hl, ExternalMapEntries
                       0x4F,                 // ld c, a
                       0x06,
                       0x00, // ld b, 0
                       0x09,
                       0x09,
                       0x09, // add hl, bc (three times)
                       0x2A, // .readEntry: ld a, [hli]
                       0x12, // ld [de], a
                       0x2A, // ld a, [hli]
                       0x66, // ld h, [hl]
                       0x6F, // ld l, a
                       0xC9, // ret
                   });
}

// The outdoor maps' entries, the indoor ranges up to LastNamed, and their names in capitals
// as the English cartridges write them.
inline void PutTownMap(RomBuilder& rom) {
    PutRoutine(rom);
    qint32 next = Names;
    const auto name = [&rom, &next](const QString& text) {
        const qint32 at = next;
        const QByteArray bytes = corvessa::EncodeText(corvessa::Charset::English, text);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            rom.Put(at + qint32(i), quint8(bytes[i]));
        rom.Put(at + qint32(bytes.size()), 0x50);
        next += qint32(bytes.size()) + 1;
        return code::AddressOf(at);
    };
    const int pallet = name("PALLET TOWN");
    const int viridian = name("VIRIDIAN CITY");
    const int route1 = name("ROUTE 1");
    const int route26 = name("ROUTE 26");
    const int forest = name("VIRIDIAN FOREST");
    for (int map = 0; map < FirstIndoor; ++map) {
        const int pointer = map == 1 ? viridian : map == 12 ? route1 : map == 37 ? route26 : pallet;
        code::PutBytes(rom, External + 3 * map, {0x2B, code::Low(pointer), code::High(pointer)});
    }
    code::PutBytes(rom, Internal,
                   {41, 0x2B, code::Low(pallet), code::High(pallet), // 38 to 40
                    LastNamed + 1, 0x24, code::Low(forest), code::High(forest), 0xFF});
}

} // namespace town_map
