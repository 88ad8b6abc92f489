#pragma once

#include "species/charset.h"
#include "species/species_names.h"
#include "species/species_table.h"

#include <QByteArray>
#include <QString>
#include <map>

// Writes a species name table as the cartridges lay it out: 190 entries of width bytes in
// internal species order, each name in the charset, ending with 0x50 unless it fills its width
// and padded with 0x50. Species not named get their US spelling in the Western sets and
// "けつばん" in the Japanese one, as do the codes of no species. A name wider than the entry
// is cut to its width.
namespace names {

using Names = std::map<int, QString>; // stored text by species index: "TAUBSI", "ポッポ"

// Puts bytes as the entry of one species code, padded with 0x50 up to the width (no further:
// bytes as wide as the entry have no terminator).
inline void WriteEntry(QByteArray& rom, qint32 table, int code, const QByteArray& bytes,
                       int width) {
    const qint32 at = table + (code - 1) * width;
    if (rom.size() < at + width)
        rom.resize(at + width, '\0');
    for (int i = 0; i < width; ++i)
        rom[at + i] = i < bytes.size() ? bytes[i] : char(corvessa::TextEnd);
}

inline void WriteNames(QByteArray& rom, qint32 table, const Names& stored = {}, int width = 10,
                       corvessa::Charset charset = corvessa::Charset::European) {
    const bool japanese = charset == corvessa::Charset::Japanese;
    const QString filler = japanese ? QStringLiteral("けつばん") : QStringLiteral("MISSINGNO.");
    for (int code = 1; code <= corvessa::NameTableEntries; ++code) {
        const std::optional<int> index = corvessa::FindSpeciesIndex(quint8(code));
        QString text = filler;
        if (index && stored.count(*index))
            text = stored.at(*index);
        else if (index && !japanese)
            text = corvessa::UsSpelling(*index);
        WriteEntry(rom, table, code, corvessa::EncodeText(charset, text).left(width), width);
    }
}

// The code of a species index, for WriteEntry.
inline int CodeOf(int index) {
    return corvessa::SpeciesIds[size_t(index)];
}

// GetMonName at routine in bank 0, reading the table at file offset table, as the
// disassemblies assemble it: stepping by `ld c, width` abroad, by width `add hl, de` in Japan.
// The byte lists keep one instruction a line.
// clang-format off
inline void PutMonNameCode(QByteArray& rom, qint32 routine, qint32 table, int width,
                           bool japaneseStep = false) {
    const int bank = table / 0x4000;
    const int address = table % 0x4000 + (bank == 0 ? 0 : 0x4000);
    QByteArray code;
    for (int b : {
             0x3E, bank,                               // ld a, BANK(MonsterNames)
             0xE0, 0xB8,                               // ldh [hLoadedROMBank], a
             0xEA, 0x00, 0x20,                         // ld [MBC1RomBank], a
             0xFA, 0x1E, 0xD1,                         // ld a, [wd11e]
             0x3D,                                     // dec a
             0x21, address & 0xFF, address >> 8,       // ld hl, MonsterNames
         })
        code.append(char(b));
    if (japaneseStep) {
        code.append("\x5F\x16\x00", 3);              // ld e, a / ld d, 0
        code.append(QByteArray(width, '\x19'));       // add hl, de
        code.append("\x11\x6D\xCD", 3);              // ld de, wNameBuffer
    } else {
        for (int b : {
                 0x0E, width,                          // ld c, NAME_LENGTH - 1
                 0x06, 0x00,                           // ld b, 0
                 0xCD, 0x87, 0x3A,                     // call AddNTimes
             })
            code.append(char(b));
    }
    if (rom.size() < routine + code.size())
        rom.resize(routine + code.size(), '\0');
    rom.replace(routine, code.size(), code);
}
// clang-format on

// The US cartridges' table offset, and the Japanese width.
constexpr qint32 RedBlueTable = 0x1C21E;
constexpr int JapaneseWidth = 5;

} // namespace names
