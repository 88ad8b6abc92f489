#pragma once

#include <QString>
#include <QtGlobal>

namespace corvessa {

// A seed as a user types it: a decimal number from 0 to 18446744073709551615, spaces around it
// allowed; throws CoreError for anything else, a sign included.
quint64 ParseSeed(const QString& text);

} // namespace corvessa
