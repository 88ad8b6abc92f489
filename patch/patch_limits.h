#pragma once

#include "patch_error.h"

#include <QtGlobal>

namespace corvessa {

// The largest source or target a patch is made from or applied to: 16 MiB, which is also as
// far as an IPS offset reaches.
constexpr qint64 MaxImageSize = 16 * 1024 * 1024;

// Throws a PatchError about who when size is past MaxImageSize.
void CheckImageSize(qint64 size, PatchFault who);

} // namespace corvessa
