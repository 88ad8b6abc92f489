#include "layout/code_pattern.h"

#include "layout/banks.h"
#include "text/byte_text.h"

#include <QStringList>
#include <algorithm>

namespace corvessa::code {

bool MatchesAt(const QByteArray& image, qint32 at, Pattern pattern) {
    if (at < 0 || qsizetype(pattern.size()) > image.size() - at)
        return false;
    const char* bytes = image.constData() + at;
    int i = 0;
    for (int expected : pattern) {
        if (expected != Any && quint8(bytes[i]) != expected)
            return false;
        ++i;
    }
    return true;
}

// Every offset in [from, to) where pattern matches; memchr leaps to each candidate first byte.
std::vector<qint32> FindAll(const QByteArray& image, Pattern pattern, qint32 from, qint32 to) {
    std::vector<qint32> found;
    const char first = char(pattern.front());
    const qint32 end = to < 0 ? qint32(image.size()) : std::min<qint32>(to, image.size());
    const char* bytes = image.constData();
    for (qint32 at = std::max(from, 0); at < end; ++at) {
        const void* hit = std::memchr(bytes + at, first, size_t(end - at));
        if (!hit)
            break;
        at = qint32(static_cast<const char*>(hit) - bytes);
        if (MatchesAt(image, at, pattern))
            found.push_back(at);
    }
    return found;
}

int Word(const QByteArray& image, qint32 at) {
    return quint8(image[at]) | quint8(image[at + 1]) << 8;
}

// A jr's target: the address after it plus its signed operand.
qint32 JumpTarget(const QByteArray& image, qint32 jr) {
    return jr + 2 + qint8(quint8(image[jr + 1]));
}

// The file offset an address read by code at offset leads to: bank 0 for a home address,
// else the code's own bank, which must be a switchable one.
std::optional<qint32> SameBankOffset(qint32 code, int address) {
    if (address < BankSize)
        return address;
    const int bank = BankOf(code);
    if (bank == 0)
        return std::nullopt;
    return RomOffsetFor(bank, address);
}

// One table from the places that read it: none, one, or several that disagree.
CodeFind Settle(const std::vector<qint32>& tables, const QString& what) {
    CodeFind find;
    find.Matches = int(tables.size());
    std::vector<qint32> distinct = tables;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    find.Places = distinct;
    if (distinct.size() == 1) {
        find.Offset = distinct.front();
    } else if (distinct.size() > 1) {
        QStringList places;
        for (qint32 offset : distinct)
            places.append(OffsetText(offset));
        find.Problem = QStringLiteral("The image's code reads %1 from %2 different places "
                                      "(%3); none is used")
                           .arg(what)
                           .arg(distinct.size())
                           .arg(places.join(QStringLiteral(", ")));
    }
    return find;
}

} // namespace corvessa::code
