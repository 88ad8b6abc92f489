#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace corvessa {

// Replaces fileName with bytes, or leaves it untouched and throws CoreError.
// The bytes go to a temporary file beside the target, renamed over it only when
// every byte is written and flushed; the file's mode bits carry over exactly, and so do its
// owner and group where this process may set them and its extended attributes where the copy
// can hold them. A signal that ends the program midway leaves no temporary file behind (see
// signal_cleanup.h).
// With expectedOnDisk, just before the rename the file must still hold exactly those bytes
// (or be gone): else nothing is written and FileChangedError is thrown.
// A character device or a FIFO is never replaced: the bytes are written through it, with no
// check. Any other file that is not a regular one (a directory, a block device, a socket) is
// refused.
void SaveFileAtomically(const QString& fileName, const QByteArray& bytes,
                        const std::optional<QByteArray>& expectedOnDisk = std::nullopt);

} // namespace corvessa
