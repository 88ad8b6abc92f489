#pragma once

#include <QByteArray>
#include <QString>

namespace corvessa {

// Replaces fileName with bytes, or leaves it untouched and throws CoreError.
// The bytes go to a temporary file beside the target, renamed over it only when
// every byte is written and flushed.
void SaveFileAtomically(const QString& fileName, const QByteArray& bytes);

} // namespace corvessa
