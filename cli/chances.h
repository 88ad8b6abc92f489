#pragma once

#include "image_table.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace corvessa {

class RomImage;

// The chances command's line for each species of a table: "  Pidgey  ...  128/256  50.0%".
QString SpeciesChanceLines(const std::vector<SpeciesChance>& chances);
// The text of the chances command for one map.
QString ChancesText(const RomImage& image, quint8 map);

} // namespace corvessa
