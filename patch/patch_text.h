#pragma once

#include <QString>
#include <QtGlobal>

namespace corvessa {

// "$" and upper-case hex, at least four digits, as offsets are shown everywhere.
QString PatchOffsetText(qint64 offset);

// "1 byte", "2 bytes".
QString ByteCount(qint64 count);

} // namespace corvessa
