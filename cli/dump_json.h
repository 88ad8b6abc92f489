#pragma once

#include "species/species_names.h"

#include <QJsonDocument>
#include <optional>

namespace corvessa {

class RomImage;

// The JSON dump of every map, or of only one: the shape `apply` reads back. "name" names each
// species as choice says, "englishName" in English.
QJsonDocument DumpJson(const RomImage& image, std::optional<quint8> onlyMap = std::nullopt,
                       NameChoice choice = NameChoice::Image);

} // namespace corvessa
