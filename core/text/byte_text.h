#pragma once

#include <QString>
#include <QtGlobal>

namespace corvessa {

// A file offset as every message and the window show it: "$" and upper-case hex, at least
// four digits.
QString OffsetText(qint64 offset);
// "1 byte", "2 bytes".
QString ByteCountText(qint64 count);

} // namespace corvessa
