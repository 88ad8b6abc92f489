#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace corvessa {

struct ImageLayout;

// The Town Map's tables as LoadTownMapEntry reads them: an entry of ExternalMapEntries for each
// map before firstIndoor, then InternalMapEntries' ranges up to a bound 0xFF.
struct TownMapTables {
    qint32 External = 0;
    qint32 Internal = 0;
    int FirstIndoor = 0;
};

// Whether every entry lies in the image, the ranges' bounds climb, and each entry's name
// pointer leads, in the tables' bank, to a name that ends within its width.
bool TownMapHolds(const QByteArray& image, const TownMapTables& tables);

// Each map's name from the image's Town Map, 0 to layout.MapCount - 1, in the image's charset
// and cased as its species names are: an outdoor map's plain ("Route 1"), an indoor map's with
// its number ("Pallet Town (map 37)"), "Map N" where no range holds it. Empty where the layout
// found no Town Map.
std::vector<QString> TownMapNames(const QByteArray& image, const ImageLayout& layout);

} // namespace corvessa
