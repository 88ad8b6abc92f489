#pragma once

#include <QString>
#include <optional>

namespace corvessa {

class RomImage;

// The readable dump: the game, then every map (or only one) with its tables.
QString DumpText(const RomImage& image, std::optional<quint8> onlyMap = std::nullopt);

} // namespace corvessa
