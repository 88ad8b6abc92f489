/*
 * Gives a map number's name from MapNames as a QString, read as UTF-8.
 */
#include "maps/map_table.h"

namespace corvessa {

QString MapName(int map) {
    return QString::fromUtf8(MapNames[map]);
}

} // namespace corvessa
