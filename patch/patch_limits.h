#pragma once

#include "patch_error.h"

#include <QString>
#include <QtGlobal>

namespace corvessa {

// The largest source or target a patch is made from or applied to: 16 MiB, which is also as
// far as an IPS offset reaches.
constexpr qint64 MaxImageSize = 16 * 1024 * 1024;

// Throws a PatchError about who when size is past MaxImageSize.
void CheckImageSize(qint64 size, PatchFault who);

// "$" and upper-case hex, at least four digits, as offsets are shown everywhere.
QString PatchOffsetText(qint64 offset);

// "1 byte", "2 bytes".
QString ByteCount(qint64 count);

// "damaged patch: " and the reason, about the patch.
[[noreturn]] void ThrowDamaged(const QString& reason);

} // namespace corvessa
