#pragma once

#include "tables/map_state.h"

#include <QJsonDocument>
#include <QStringList>
#include <vector>

namespace corvessa {

class RomImage;

// One map a changes document lists: as the image holds it, and as the document asks for it.
struct RequestedMap {
    quint8 Map = 0;
    MapState Read;
    MapState Wanted;
};

// Reads the maps a changes document lists and checks every value that changes; a faulty value
// stays as the image holds it. Maps from the pointer table's end on are passed over when they
// ask for no change, or hold an older dump's bytes for them, and are a fault otherwise.
// Appends one line to errors for each fault, naming the map and the field. Throws ChangeError
// only for a document that is no object with a "maps" list.
std::vector<RequestedMap> ReadChangeDocument(const RomImage& image, const QJsonDocument& changes,
                                             QStringList& errors);

} // namespace corvessa
