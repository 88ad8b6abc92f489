/*
 * Writes encounter entries and species chances as JSON objects. Each species' name and English
 * name come from a SpeciesJson, made once, with every value already quoted and so written raw.
 */
#include "slot_json.h"

#include "json_text.h"
#include "species/species_names.h"
#include "species/species_table.h"

namespace corvessa {

SpeciesJson::SpeciesJson(const SpeciesNameTable& names) {
    for (int code = 0; code < 256; ++code) {
        const std::optional<int> index = names.IndexOf(quint8(code));
        // All 256 codes get an entry, so every quint8 code has one; a code without a species
        // becomes JSON null.
        Names[size_t(code)] = index ? JsonText::Quoted(names.Name(*index)) : "null";
        Englishes[size_t(code)] = index ? JsonText::Quoted(names.English(*index)) : "null";
    }
}

void WriteSlot(JsonText& json, const SpeciesJson& names, EncounterSlot slot,
               const std::function<void(JsonText&)>& more) {
    json.Object()
        .Key("englishName")
        .Raw(names.English(slot.Species))
        .Key("level")
        .Int(slot.Level)
        .Key("name")
        .Raw(names.Name(slot.Species));
    // more runs between "name" and "species", keeping the object's keys in alphabetical order.
    if (more)
        more(json);
    json.Key("species").Int(slot.Species).End();
}

void WriteChance(JsonText& json, const SpeciesJson& names, const SpeciesChance& chance) {
    json.Object()
        .Key("chance")
        .Int(chance.Chance)
        .Key("englishName")
        .Raw(names.English(chance.Species))
        .Key("name")
        .Raw(names.Name(chance.Species))
        .Key("outOf")
        .Int(chance.OutOf)
        .Key("species")
        .Int(chance.Species)
        .End();
}

} // namespace corvessa
