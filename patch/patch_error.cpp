/*
 * Throws a PatchError about the patch, its message prefixed with "damaged patch: ".
 */
#include "patch_error.h"

namespace corvessa {

void ThrowDamaged(const QString& reason) {
    throw PatchError(PatchFault::Patch, QStringLiteral("damaged patch: ") + reason);
}

} // namespace corvessa
