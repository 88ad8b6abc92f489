#pragma once

#include "charset.h"
#include "species_names.h"
#include "species_table.h"

#include <QByteArray>
#include <QString>
#include <map>

// Writes a species name table as the cartridges lay it out: 190 entries of width bytes in
// internal species order, each name in the charset, ending with 0x50 unless it fills its width
// and padded with 0x50. Species not named get their US spelling in the Western sets and
// "けつばん" in the Japanese one, as do the codes of no species.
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

// The US cartridges' table offset, and the Japanese width.
constexpr qint32 RedBlueTable = 0x1C21E;
constexpr int JapaneseWidth = 5;

} // namespace names
