#pragma once

#include <QByteArrayView>
#include <QTextStream>

namespace corvessa {

// The format, the sizes, the checksums and metadata of a BPS file, and every record or
// action, one a line. Throws PatchError on a patch it cannot read.
void PrintPatchInfo(QByteArrayView patch, QTextStream& out);

} // namespace corvessa
