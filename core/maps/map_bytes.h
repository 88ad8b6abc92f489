#pragma once

#include "layout/banks.h"

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace corvessa {

// The file offset of count bytes at bank:address, where all of them lie in the image and in
// the one bank the game has in its window while it reads them; none where they do not.
inline std::optional<qint32> BankedSpan(const QByteArray& image, int bank, int address,
                                        qint64 count) {
    const std::optional<qint32> offset = RomOffsetFor(bank, address);
    if (!offset || count < 0)
        return std::nullopt;
    const qint64 windowEnd = bank == 0 ? BankSize : 2 * BankSize;
    if (address + count > windowEnd || *offset + count > image.size())
        return std::nullopt;
    return offset;
}

inline int WordAt(const QByteArray& image, qint32 at) {
    return quint8(image[at]) | quint8(image[at + 1]) << 8;
}

// The banks the image holds.
inline int BankCount(const QByteArray& image) {
    return int((image.size() + BankSize - 1) / BankSize);
}

} // namespace corvessa
