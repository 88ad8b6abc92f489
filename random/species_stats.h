#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace corvessa {

class RomImage;

// The cartridges' species; an image's own count is its SpeciesSet's.
constexpr int DexCount = 151;
constexpr int StatsEntrySize = 28;

// Where the base stats lie: Pokédex order from number 1, and Mew's entry apart in the
// releases that added Mew late.
struct BaseStatsLayout {
    qint32 TableOffset = 0;
    int Entries = 0; // every species', but Mew's where it lies apart
    std::optional<qint32> MewOffset;
};

// Where the image's layout found them; none where it found no table that holds.
std::optional<BaseStatsLayout> BaseStatsLayoutFor(const RomImage& image);

// One species as the image's base stats table describes it.
struct SpeciesStats {
    int Dex = 0;               // the Pokédex number, also the species index
    quint8 Code = 0;           // the code the encounter slots hold
    std::array<int, 5> Base{}; // HP, Attack, Defense, Speed, Special
    quint8 Type1 = 0;
    quint8 Type2 = 0;
    quint8 CatchRate = 0;

    int Total() const { return Base[0] + Base[1] + Base[2] + Base[3] + Base[4]; }
    bool HasType(quint8 type) const { return Type1 == type || Type2 == type; }
};

// Every species of the image in Pokédex order. Throws CoreError where the image has no base
// stats table.
std::vector<SpeciesStats> ReadSpeciesStats(const RomImage& image);

// The 15 type codes in ascending order, and their names.
const std::vector<quint8>& TypeCodes();
std::optional<QString> TypeName(quint8 code);

} // namespace corvessa
