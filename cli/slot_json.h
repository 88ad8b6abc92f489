#pragma once

#include "encounter_block.h"
#include "image_table.h"

#include <QJsonObject>
#include <QJsonValue>

namespace corvessa {

// A species code's name in the dump, or null for a code without one.
QJsonValue SpeciesNameJson(quint8 code);
// An entry of a table: its level, species code and name.
QJsonObject SlotJson(EncounterSlot slot);
// One species' summed chance of a table.
QJsonObject ChanceJson(const SpeciesChance& chance);

} // namespace corvessa
