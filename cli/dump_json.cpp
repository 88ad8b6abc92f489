#include "dump_json.h"

#include "maps/map_table.h"
#include "rod_report.h"
#include "rom/rom_image.h"
#include "slot_json.h"
#include "tables/image_tables.h"

#include <QJsonArray>
#include <QJsonObject>

namespace corvessa {

namespace {

QJsonObject TableJson(const EncounterBlock& block, qint32 offset, const SpeciesNameTable& names) {
    QJsonArray slotList;
    QJsonArray chanceList;
    if (block.Present()) {
        for (int i = 0; i < SlotCount; ++i)
            slotList.append(SlotJson(names, block.Slot(i)));
        for (const SpeciesChance& entry : SpeciesChances(block))
            chanceList.append(ChanceJson(names, entry));
    }
    QJsonObject table{{"present", block.Present()},
                      {"offset", offset},
                      {"rate", block.Rate()},
                      {"slots", slotList}};
    if (block.Present())
        table.insert("chances", chanceList);
    return table;
}

QJsonArray SharedJson(const ImageTables& tables, int map) {
    QJsonArray others;
    for (int other : tables.SharedWith(map))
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

QJsonValue PlaceJson(const TablePlace& place) {
    if (!place.Found())
        return QJsonValue::Null;
    return QJsonObject{{"offset", *place.Offset}, {"source", SourceName(place.Source)}};
}

// Where each table was found, and how: "symbols", "code" or "release".
QJsonObject LayoutJson(const ImageLayout& layout) {
    return QJsonObject{
        {"wildTable", PlaceJson(layout.WildTable)},
        {"oldRod", PlaceJson(layout.OldRod)},
        {"goodRod", PlaceJson(layout.GoodRod)},
        {"superRod", PlaceJson(layout.SuperRod)},
        {"baseStats", PlaceJson(layout.BaseStats)},
        {"mewBaseStats", PlaceJson(layout.MewStats)},
        {"evolutions", PlaceJson(layout.Evolutions)},
        {"speciesNames", PlaceJson(layout.Names)},
        {"symbolFile",
         layout.SymbolName.isEmpty() ? QJsonValue(QJsonValue::Null) : layout.SymbolName},
        {"notes", QJsonArray::fromStringList(layout.Notes)},
    };
}

QJsonObject MapJson(const RomImage& image, const ImageTables& tables, int map,
                    const SpeciesNameTable& names) {
    if (map >= tables.EndMap)
        return QJsonObject{{"map", map}, {"name", image.MapName(map)}, {"pastTableEnd", true}};
    const MapState& state = tables.Maps[size_t(map)];
    return QJsonObject{
        {"map", map},
        {"name", image.MapName(map)},
        {"pointer", state.PointerBytes[0] | state.PointerBytes[1] << 8},
        {"offset", state.MapOffset()},
        {"sharedWith", SharedJson(tables, map)},
        {"land", TableJson(state.LandData, state.MapOffset(), names)},
        {"water", TableJson(state.WaterData, state.WaterOffset, names)},
        {"superRod", SuperRodJson(tables.Rods, map, names)},
    };
}

} // namespace

QJsonDocument DumpJson(const RomImage& image, std::optional<quint8> onlyMap, NameChoice choice) {
    const ImageTables tables = ReadImageTables(image);
    const SpeciesNameTable names = image.NameTable().Shown(choice);
    QJsonArray mapList;
    for (int m = 0; m < MapCount; ++m) {
        if (!onlyMap || *onlyMap == m)
            mapList.append(MapJson(image, tables, m, names));
    }
    return QJsonDocument(QJsonObject{{"game", image.GameName()},
                                     {"release", ReleaseJson(image.DetectedRelease())},
                                     {"mapCount", tables.EndMap},
                                     {"layout", LayoutJson(image.Layout())},
                                     {"oldRod", OldRodJson(tables.Rods, names)},
                                     {"goodRod", GoodRodJson(tables.Rods, names)},
                                     {"maps", mapList}});
}

} // namespace corvessa
