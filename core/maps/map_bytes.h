#pragma once

#include "core_error.h"
#include "layout/banks.h"

#include <QByteArray>
#include <QString>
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

// bank:address as the symbol files write it: "05:4A10".
inline QString BankAddressText(int bank, int address) {
    return QStringLiteral("%1:%2")
        .arg(bank, 2, 16, QLatin1Char('0'))
        .arg(address, 4, 16, QLatin1Char('0'))
        .toUpper();
}

// The banks the image holds.
inline int BankCount(const QByteArray& image) {
    return int((image.size() + BankSize - 1) / BankSize);
}

// Why read(why) reads nothing, or none where it reads.
template <typename Read> std::optional<QString> ReadProblem(Read read) {
    QString why;
    if (read(why))
        return std::nullopt;
    return why;
}

// What read(why) reads; throws why where it reads nothing.
template <typename Read> auto ReadOrThrow(Read read) {
    QString why;
    auto value = read(why);
    if (!value)
        throw CoreError(why);
    return *value;
}

} // namespace corvessa
