#pragma once

#include <QString>
#include <QtGlobal>

namespace corvessa {

class RomImage;

// The text of the chances command for one map.
QString ChancesText(const RomImage& image, quint8 map);

} // namespace corvessa
