#include "slot_json.h"

#include "species_table.h"

namespace corvessa {

QJsonValue SpeciesNameJson(quint8 code) {
    const std::optional<int> index = FindSpeciesIndex(code);
    return index ? QJsonValue(SpeciesName(*index)) : QJsonValue(QJsonValue::Null);
}

QJsonObject SlotJson(EncounterSlot slot) {
    return {
        {"level", slot.Level}, {"species", slot.Species}, {"name", SpeciesNameJson(slot.Species)}};
}

QJsonObject ChanceJson(const SpeciesChance& chance) {
    return {{"species", chance.Species},
            {"name", SpeciesNameJson(chance.Species)},
            {"chance", chance.Chance},
            {"outOf", chance.OutOf}};
}

} // namespace corvessa
