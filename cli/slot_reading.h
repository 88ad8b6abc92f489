#pragma once

#include "tables/encounter_block.h"

#include <QJsonObject>
#include <QStringList>

namespace corvessa {

class SpeciesNameTable;

// Reads the level and the species (by "species", "name", "englishName" or all of them) of one
// slot of a changes file into slot, for every kind of table alike. Either name may be the
// image's or the English one, as names finds it. Only a value that differs from slot is
// checked, since a dump may show a level above 100 or a code without a species, and those may
// stay. Each fault is appended to errors as "where...: what".
void ReadSlotValues(const QString& where, const QJsonObject& object, EncounterSlot& slot,
                    const SpeciesNameTable& names, QStringList& errors);

} // namespace corvessa
