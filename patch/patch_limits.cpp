#include "patch_limits.h"

namespace corvessa {

void CheckImageSize(qint64 size, PatchFault who) {
    if (size > MaxImageSize)
        throw PatchError(who, QStringLiteral("%1 bytes, more than the %2 bytes (16 MiB) a patch "
                                             "can be made from or applied to")
                                  .arg(size)
                                  .arg(MaxImageSize));
}

QString PatchOffsetText(qint64 offset) {
    return QLatin1Char('$') +
           QString::number(offset, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString ByteCount(qint64 count) {
    return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);
}

void ThrowDamaged(const QString& reason) {
    throw PatchError(PatchFault::Patch, QStringLiteral("damaged patch: ") + reason);
}

} // namespace corvessa
