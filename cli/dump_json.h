#pragma once

#include <QJsonDocument>
#include <optional>

namespace corvessa {

class RomImage;

// The JSON dump of every map, or of only one: the shape `apply` reads back.
QJsonDocument DumpJson(const RomImage& image, std::optional<quint8> onlyMap = std::nullopt);

} // namespace corvessa
