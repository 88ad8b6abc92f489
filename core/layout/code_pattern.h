#pragma once

#include "layout/code_search.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

// The pieces every search of the game's code is made of.
namespace corvessa::code {

constexpr int Any = -1; // an operand the search takes as it comes

// An instruction sequence, one byte a value, Any where it may hold anything.
using Pattern = std::span<const int>;

bool MatchesAt(const QByteArray& image, qint32 at, Pattern pattern);
// Every offset in [from, to) where pattern matches; to < 0 runs to the image's end.
std::vector<qint32> FindAll(const QByteArray& image, Pattern pattern, qint32 from = 0,
                            qint32 to = -1);
// The 16-bit operand at at, low byte first.
int Word(const QByteArray& image, qint32 at);
// A jr's target: the address after it plus its signed operand.
qint32 JumpTarget(const QByteArray& image, qint32 jr);
// The file offset an address read by code at offset leads to: bank 0 for a home address,
// else the code's own bank, which must be a switchable one.
std::optional<qint32> SameBankOffset(qint32 code, int address);
// One table from the places that read it: none, one, or several that disagree.
CodeFind Settle(const std::vector<qint32>& tables, const QString& what);

} // namespace corvessa::code
