/*
 * Computes zlib's CRC-32 of a byte view, seeded with zlib's own initial value, and shows a CRC as
 * eight upper-case hex digits.
 */
#include "crc32.h"

#include <QString>
#include <zlib.h>

namespace corvessa {

quint32 Crc32(QByteArrayView bytes) {
    const uLong start = crc32_z(0L, Z_NULL, 0);
    return quint32(
        crc32_z(start, reinterpret_cast<const Bytef*>(bytes.data()), z_size_t(bytes.size())));
}

QString Crc32Text(quint32 crc) {
    return QString::number(crc, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

} // namespace corvessa
