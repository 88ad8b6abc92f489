/*
 * Turns a seed typed by the user into a 64-bit number, keeping only unsigned decimal text.
 */
#include "seed.h"

#include "core_error.h"

namespace corvessa {

quint64 ParseSeed(const QString& text) {
    const QString digits = text.trimmed();
    bool ok = false;
    const quint64 seed = digits.toULongLong(&ok, 10);
    // A leading sign is refused here even where the conversion itself would accept it.
    if (!ok || digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        throw CoreError(QStringLiteral("Seed \"%1\" is not a number from 0 to 18446744073709551615")
                            .arg(digits));
    return seed;
}

} // namespace corvessa
