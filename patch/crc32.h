#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace corvessa {

// The CRC-32 of zlib (and of BPS): polynomial 0xEDB88320, reflected, inverted.
quint32 Crc32(QByteArrayView bytes);

// The CRC as patch info shows it: eight upper-case hex digits.
QString Crc32Text(quint32 crc);

} // namespace corvessa
