#pragma once

#include "rom_builder.h"
#include "species_stats.h"

#include <array>

// Base stats tables for test images: the entries that matter, and made-up ones elsewhere.
namespace stats_fixture {

constexpr qint32 TableOffset = 0x383DE;
constexpr qint32 RedBlueMewOffset = 0x425B;
constexpr qsizetype ImageSize = 0x3A000; // past the last entry, at 0x39446

struct Entry {
    int Dex;
    std::array<quint8, 5> Base;
    quint8 Type1;
    quint8 Type2;
    quint8 CatchRate;
};

// As on the cartridges.
constexpr Entry Bulbasaur{1, {45, 49, 49, 45, 65}, 0x16, 0x03, 45};
constexpr Entry Mewtwo{150, {106, 110, 90, 130, 154}, 0x18, 0x18, 3};
constexpr Entry Mew{151, {100, 100, 100, 100, 100}, 0x18, 0x18, 45};

inline void PutEntry(RomBuilder& rom, qint32 offset, const Entry& entry) {
    rom.Put(offset, quint8(entry.Dex));
    for (int i = 0; i < 5; ++i)
        rom.Put(offset + 1 + i, entry.Base[size_t(i)]);
    rom.Put(offset + 6, entry.Type1).Put(offset + 7, entry.Type2).Put(offset + 8, entry.CatchRate);
}

// Made up: the total is 150 + 3 × dex, and the types cycle through the 15 codes.
inline Entry MadeUp(int dex) {
    const quint8 each = quint8(30 + (3 * dex) / 5);
    const quint8 rest = quint8(150 + 3 * dex - 4 * each);
    const auto& types = corvessa::TypeCodes();
    return {dex,
            {each, each, each, each, rest},
            types[size_t(dex % 15)],
            types[size_t((dex / 15) % 15)],
            45};
}

// Where a release keeps its base stats; Mew 0 where the table holds all 151.
struct Place {
    qint32 Table = TableOffset;
    qint32 Mew = RedBlueMewOffset;
};

// 'Y' for Yellow, 'G' for the Japanese Red and Green, anything else for Red and Blue.
inline Place PlaceOf(char game) {
    if (game == 'Y')
        return {TableOffset, 0};
    return game == 'G' ? Place{0x38000, 0x4200} : Place{};
}

inline qint32 EntryOffset(char game, int dex) {
    const Place place = PlaceOf(game);
    if (dex == 151 && place.Mew != 0)
        return place.Mew;
    return place.Table + corvessa::StatsEntrySize * (dex - 1);
}

// All 151 entries where the game keeps them, each made up unless given.
inline void PutStats(RomBuilder& rom, char game, const std::vector<Entry>& given = {}) {
    for (int dex = 1; dex <= corvessa::DexCount; ++dex) {
        Entry entry = MadeUp(dex);
        for (const Entry& g : given) {
            if (g.Dex == dex)
                entry = g;
        }
        PutEntry(rom, EntryOffset(game, dex), entry);
    }
}

} // namespace stats_fixture
