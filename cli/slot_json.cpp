#include "slot_json.h"

#include "species/species_names.h"
#include "species/species_table.h"

namespace corvessa {

QJsonValue SpeciesNameJson(const SpeciesNameTable& names, quint8 code) {
    const std::optional<int> index = FindSpeciesIndex(code);
    return index ? QJsonValue(names.Name(*index)) : QJsonValue(QJsonValue::Null);
}

namespace {

QJsonValue EnglishNameJson(quint8 code) {
    const std::optional<int> index = FindSpeciesIndex(code);
    return index ? QJsonValue(SpeciesName(*index)) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject SlotJson(const SpeciesNameTable& names, EncounterSlot slot) {
    return {{"level", slot.Level},
            {"species", slot.Species},
            {"name", SpeciesNameJson(names, slot.Species)},
            {"englishName", EnglishNameJson(slot.Species)}};
}

QJsonObject ChanceJson(const SpeciesNameTable& names, const SpeciesChance& chance) {
    return {{"species", chance.Species},
            {"name", SpeciesNameJson(names, chance.Species)},
            {"englishName", EnglishNameJson(chance.Species)},
            {"chance", chance.Chance},
            {"outOf", chance.OutOf}};
}

} // namespace corvessa
