#include "dump_json.h"

#include "all_maps.h"
#include "chances.h"
#include "map_table.h"
#include "rod_report.h"
#include "rom_image.h"
#include "species_table.h"

#include <QJsonArray>
#include <QJsonObject>

namespace corvessa {

namespace {

QJsonValue NameOf(quint8 code) {
    const std::optional<int> index = FindSpeciesIndex(code);
    return index ? QJsonValue(SpeciesName(*index)) : QJsonValue(QJsonValue::Null);
}

QJsonObject TableJson(const EncounterBlock& block, qint32 offset) {
    QJsonArray slotList;
    QJsonArray chanceList;
    if (block.Present()) {
        for (int i = 0; i < SlotCount; ++i) {
            const EncounterSlot slot = block.Slot(i);
            slotList.append(QJsonObject{
                {"level", slot.Level}, {"species", slot.Species}, {"name", NameOf(slot.Species)}});
        }
        for (const SpeciesChance& entry : SpeciesChances(block))
            chanceList.append(QJsonObject{{"species", entry.Species},
                                          {"name", NameOf(entry.Species)},
                                          {"chance", entry.Chance},
                                          {"outOf", 256}});
    }
    QJsonObject table{{"present", block.Present()},
                      {"offset", offset},
                      {"rate", block.Rate()},
                      {"slots", slotList}};
    if (block.Present())
        table.insert("chances", chanceList);
    return table;
}

QJsonArray SharedJson(const AllMaps& maps, int map) {
    QJsonArray others;
    for (int other : SharedWith(maps, map))
        others.append(other);
    return others;
}

QJsonValue ReleaseJson(const Release* release) {
    if (!release)
        return QJsonValue::Null;
    return QJsonObject{{"name", QString(release->Name)},
                       {"region", QString(release->Region)},
                       {"language", QString(release->Language)},
                       {"version", VersionText(*release)}};
}

QJsonObject MapJson(const AllMaps& maps, const RodTables& rods, int map, int end) {
    if (map >= end)
        return QJsonObject{{"map", map}, {"name", MapName(map)}, {"pastTableEnd", true}};
    const MapState& state = maps[map];
    return QJsonObject{
        {"map", map},
        {"name", MapName(map)},
        {"pointer", state.PointerBytes[0] | state.PointerBytes[1] << 8},
        {"offset", state.MapOffset()},
        {"sharedWith", SharedJson(maps, map)},
        {"land", TableJson(state.LandData, state.MapOffset())},
        {"water", TableJson(state.WaterData, state.WaterOffset)},
        {"superRod", SuperRodJson(rods, map)},
    };
}

} // namespace

QJsonDocument DumpJson(const RomImage& image, std::optional<quint8> onlyMap) {
    const AllMaps maps = ReadAllMaps(image);
    const int end = TableEnd(image);
    RodTables rods;
    rods.ReadRodTables(image);
    QJsonArray mapList;
    for (int m = 0; m < MapCount; ++m) {
        if (!onlyMap || *onlyMap == m)
            mapList.append(MapJson(maps, rods, m, end));
    }
    return QJsonDocument(QJsonObject{{"game", image.GameName()},
                                     {"release", ReleaseJson(image.DetectedRelease())},
                                     {"oldRod", OldRodJson(rods)},
                                     {"goodRod", GoodRodJson(rods)},
                                     {"maps", mapList}});
}

} // namespace corvessa
