/*
 * Validates a wild pointer table in place and returns its map count, the index of its end entry.
 */
#include "layout/pointer_table.h"

namespace corvessa {

std::optional<int> WildTableHolds(const QByteArray& image, qint32 offset) {
    if (offset < 0)
        return std::nullopt;
    for (int map = 0; map < MapCount; ++map) {
        const qint64 at = qint64(offset) + 2 * map;
        if (at + 2 > image.size())
            return std::nullopt;
        const int entry = quint8(image[at]) | quint8(image[at + 1]) << 8;
        // A 0xFFFF at index 0 fails as an out-of-range pointer rather than ending an empty table.
        if (entry == 0xFFFF && map >= 1)
            return map;
        if (entry < 0x4000 || entry > 0x7FFF)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace corvessa
