#pragma once

#include "tables/rod_tables.h"

#include <QJsonObject>
#include <QStringList>
#include <array>

namespace corvessa {

class RomImage;

// The rods a changes document asks for: "oldRod", "goodRod" and each listed map's "superRod".
struct RodRequest {
    RodTables Read;
    RodTables Wanted;
    std::array<bool, 256> Asked{}; // the maps whose "superRod" the document gives
};

// Reads and checks the document's rods against image; appends one line per fault to errors.
// Counts never change, and maps that share a list must ask for the same entries.
RodRequest ReadRodChanges(const RomImage& image, const QJsonObject& document, QStringList& errors);
// Commits the wanted rods into image; returns a note for each other map of a changed list.
QStringList CommitRodChanges(const RodRequest& request, RomImage& image);

} // namespace corvessa
