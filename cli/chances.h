#pragma once

#include "species/species_names.h"
#include "tables/encounter_table.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace corvessa {

class RomImage;

// The chances command's line for each species of a table: "  Pidgey  ...  128/256  50.0%".
QString SpeciesChanceLines(const std::vector<SpeciesChance>& chances,
                           const SpeciesNameTable& names);
// The text of the chances command for one map, species named as choice says.
QString ChancesText(const RomImage& image, quint8 map, NameChoice choice = NameChoice::Image);

} // namespace corvessa
