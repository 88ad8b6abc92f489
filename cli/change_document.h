#pragma once

#include "map_state.h"

#include <QJsonDocument>
#include <vector>

namespace corvessa {

class RomImage;

// One map a changes document lists: as the image holds it, and as the document asks for it.
struct RequestedMap {
    quint8 Map = 0;
    MapState Read;
    MapState Wanted;
};

// Reads the maps a changes document lists and checks every value that changes.
// Throws ChangeError naming the map and the field of every fault found.
std::vector<RequestedMap> ReadChangeDocument(const RomImage& image, const QJsonDocument& changes);

} // namespace corvessa
