#pragma once

#include "species/species_set.h"
#include "species/species_table.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace corvessa {

class RomImage;

// The internal species codes the cartridges' evolution and name tables run over, 1 to 190.
constexpr int InternalSpeciesCount = CartridgeCodeCount;

// How a species evolves, as the evolution table's first byte of an entry says.
enum class EvolutionMethod : quint8 { Level = 1, Item = 2, Trade = 3 };

struct Evolution {
    EvolutionMethod Method = EvolutionMethod::Level;
    int Level = 0;   // the level for Level; the byte stored (1 in the cartridges) otherwise
    quint8 Item = 0; // the stone, for Item
    int Into = 0;    // the species it becomes, by species index (Pokédex number)
};

// Each species' evolutions as the image's evolution table lists them, by species index.
struct EvolutionTable {
    // 0 to the set's count, the cartridges' 151 unless read; index 0 stays empty.
    std::vector<std::vector<Evolution>> From = std::vector<std::vector<Evolution>>(SpeciesCount);
};

// The evolution pointer table at offset holds: its pointers, one for each of the set's codes,
// lie in one switchable bank and lead into it, each to a list of at most 8 entries that ends
// with 0 within the bank; each entry's method is 1 to 3, its level 1 to 100, its stone (for a
// stone) not 0, and its species one of the set.
std::optional<EvolutionTable> EvolutionsAt(const QByteArray& image, qint32 offset,
                                           const SpeciesSet& species = SpeciesSet());

// What the options that draw from the evolution table are refused with, and why where known.
QString NoEvolutionsMessage(const QString& why = QString());

// The image's evolutions, from where its layout found the table. Throws CoreError, saying
// why, where no evolution table holds.
EvolutionTable ReadEvolutions(const RomImage& image);

} // namespace corvessa
