#pragma once

#include "tables/table_edits.h"

#include <QJsonObject>
#include <QStringList>
#include <vector>

namespace corvessa {

class RomImage;

// The rods a changes document asks for ("oldRod", "goodRod" and each listed map's "superRod"),
// each table it gives as a whole: its every entry as asked, or as the image holds it. Reads and
// checks them against image and appends one line per fault to errors; a faulty table asks
// for nothing. Counts never change.
std::vector<EncounterEdit> ReadRodChanges(const RomImage& image, const QJsonObject& document,
                                          QStringList& errors);

} // namespace corvessa
