#pragma once

#include "tables/encounter_block.h"
#include "tables/encounter_table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <functional>

namespace corvessa {

class JsonText;
class SpeciesNameTable;

// Each species code's "name" by a name table and its "englishName", as JSON values ("Pidgey",
// or null for a code without a species), made once for a whole dump.
class SpeciesJson {
  public:
    explicit SpeciesJson(const SpeciesNameTable& names);
    QByteArrayView Name(quint8 code) const { return Names[code]; }
    QByteArrayView English(quint8 code) const { return Englishes[code]; }

  private:
    std::array<QByteArray, 256> Names;
    std::array<QByteArray, 256> Englishes;
};

// An entry of a table: its English name, level, name and species code; more, where given,
// writes the keys that sort between "name" and "species", as the Old Rod's "offset".
void WriteSlot(JsonText& json, const SpeciesJson& names, EncounterSlot slot,
               const std::function<void(JsonText&)>& more = {});
// One species' summed chance of a table.
void WriteChance(JsonText& json, const SpeciesJson& names, const SpeciesChance& chance);

} // namespace corvessa
