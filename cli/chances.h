#pragma once

#include "encounter_block.h"

#include <QString>
#include <vector>

namespace corvessa {

class RomImage;

// One species of a table and how many of 256 encounters it makes up.
struct SpeciesChance {
    quint8 Species = 0;
    int Chance = 0;
};

// The slots' chances summed per species code, highest first; ties keep slot order.
std::vector<SpeciesChance> SpeciesChances(const EncounterBlock& block);
// The text of the chances command for one map.
QString ChancesText(const RomImage& image, quint8 map);

} // namespace corvessa
