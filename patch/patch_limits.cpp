/*
 * Throws a PatchError naming which input is too large when a size exceeds MaxImageSize. A size of
 * exactly 16 MiB passes.
 */
#include "patch_limits.h"

#include <QString>

namespace corvessa {

void CheckImageSize(qint64 size, PatchFault who) {
    if (size > MaxImageSize)
        throw PatchError(who, QStringLiteral("%1 bytes, more than the %2 bytes (16 MiB) a patch "
                                             "can be made from or applied to")
                                  .arg(size)
                                  .arg(MaxImageSize));
}

} // namespace corvessa
