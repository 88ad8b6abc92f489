#pragma once

#include "evolutions.h"
#include "species_table.h"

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

// The Red and Blue cartridges' table offset.
constexpr qint32 RedBlueTable = 0x3B05C;

} // namespace evo
