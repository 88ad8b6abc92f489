/*
 * Formats file offsets and byte counts for messages and the window.
 */
#include "text/byte_text.h"

namespace corvessa {

QString OffsetText(qint64 offset) {
    // Pads to four hex digits but never truncates: 419 gives "$01A3", 0x12345 gives "$12345".
    return QLatin1Char('$') +
           QString::number(offset, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString ByteCountText(qint64 count) {
    return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);
}

} // namespace corvessa
