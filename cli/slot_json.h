#pragma once

#include "tables/encounter_block.h"
#include "tables/encounter_table.h"

#include <QJsonObject>
#include <QJsonValue>

namespace corvessa {

class SpeciesNameTable;

// A species code's name by names in the dump, or null for a code without one.
QJsonValue SpeciesNameJson(const SpeciesNameTable& names, quint8 code);
// An entry of a table: its level, species code, name and English name.
QJsonObject SlotJson(const SpeciesNameTable& names, EncounterSlot slot);
// One species' summed chance of a table.
QJsonObject ChanceJson(const SpeciesNameTable& names, const SpeciesChance& chance);

} // namespace corvessa
