#include "tables/image_tables.h"

#include "rom/rom_image.h"

#include <algorithm>

namespace corvessa {

namespace {

// Adds map's reading of the block at offset to the table that starts there, or a new one.
void AddBlock(std::vector<EncounterTable>& tables, int map, TableKind kind, qint32 offset,
              const EncounterBlock& block) {
    const auto same = [offset](const EncounterTable& t) { return t.Offset == offset; };
    auto it = std::find_if(tables.begin(), tables.end(), same);
    if (it == tables.end()) {
        tables.push_back(LandOrWaterTable(kind, offset, block));
        it = tables.end() - 1;
    }
    it->Maps.push_back(map);
    it->ReadAs.push_back(kind);
    it->MixedKinds = it->MixedKinds || it->Kind != kind;
}

} // namespace

ImageTables ReadImageTables(const RomImage& image) {
    ImageTables result;
    result.EndMap = image.MapCount();
    result.Rods.ReadRodTables(image);
    for (int map = 0; map < result.EndMap; ++map) {
        MapState& state = result.Maps[size_t(map)];
        state.ReadMapBlocks(image, quint8(map), result.Rods);
        if (state.LandPresent())
            AddBlock(result.Tables, map, TableKind::Land, state.LandCommitOffset(), state.LandData);
        if (state.WaterPresent())
            AddBlock(result.Tables, map, TableKind::Water, state.WaterCommitOffset(),
                     state.WaterData);
    }
    if (!result.Rods.Present())
        return result;
    result.Tables.push_back(OldRodTable(result.Rods));
    result.Tables.push_back(GoodRodTable(result.Rods));
    for (const RodList& list : result.Rods.SuperRod)
        result.Tables.push_back(SuperRodTable(list));
    return result;
}

QList<int> ImageTables::SharedWith(int map) const {
    std::vector<const EncounterTable*> own;
    for (const EncounterTable& table : Tables) {
        if (!IsRod(table.Kind) && std::count(table.Maps.begin(), table.Maps.end(), map))
            own.push_back(&table);
    }
    QList<int> others;
    for (const EncounterTable& table : Tables) {
        if (IsRod(table.Kind) || std::none_of(own.begin(), own.end(), [&](const EncounterTable* t) {
                return t->SharesBytesWith(table);
            }))
            continue;
        for (int other : table.Maps) {
            if (other != map && !others.contains(other))
                others.append(other);
        }
    }
    std::sort(others.begin(), others.end());
    return others;
}

const EncounterTable* ImageTables::Find(TableKind kind, int map) const {
    for (const EncounterTable& table : Tables) {
        if (kind == TableKind::OldRod || kind == TableKind::GoodRod) {
            if (table.Kind == kind)
                return &table;
            continue;
        }
        for (size_t i = 0; i < table.Maps.size(); ++i) {
            if (table.Maps[i] == map && table.ReadAs[i] == kind)
                return &table;
        }
    }
    return nullptr;
}

} // namespace corvessa
