#pragma once

#include <QJsonObject>
#include <QStringList>

namespace corvessa {

class RomImage;

// Whether a changes document fits the image it is applied to: the image's game is recognised,
// the document's "game" and "release" (when given) are the image's, and each listed map's
// "pointer" and "offset" (when given) are the image's. One line per mismatch, none when all
// fit. Maps from the pointer table's end on are passed over: their "pointers" are whatever
// bytes follow it.
QStringList ImageMismatches(const RomImage& image, const QJsonObject& changes);

} // namespace corvessa
