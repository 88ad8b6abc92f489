#pragma once

#include "species/species_names.h"

#include <QString>
#include <optional>

namespace corvessa {

class RomImage;

// The line of a map from the table's end marker on: "Map 249 "...": past the end ...".
QString PastTableEndLine(const RomImage& image, int map, int end);
// The readable dump: the game, then every map (or only one) with its tables, species named
// as choice says.
QString DumpText(const RomImage& image, std::optional<quint8> onlyMap = std::nullopt,
                 NameChoice choice = NameChoice::Image);

} // namespace corvessa
