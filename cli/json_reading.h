#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringList>
#include <optional>

namespace corvessa {

// The value as a whole number, or none for anything else (text, 3.5, true, null).
std::optional<qint64> WholeNumber(const QJsonValue& value);
// The value as JSON text, for messages: "6" with its quotes, 3.5, null.
QString JsonText(const QJsonValue& value);
// One line for each key given more than once in one object of valid JSON text, with where
// it is: maps[0]: the key "map" is given more than once. QJsonDocument keeps only the last.
QStringList DuplicateKeys(const QByteArray& json);

} // namespace corvessa
