/*
 * Builds the list of an image's encounter tables. Each map before EndMap is read in turn, and its
 * present land and water blocks are merged by offset into shared tables. The per-map SharedWith
 * lists are then found in one sorted sweep. The rod tables are read once first and passed to every
 * map's read. They are appended after the land and water tables only when the image holds any, so
 * FindSharedMaps never sees them. Find then looks a map's table up by kind.
 */
#include "tables/image_tables.h"

#include "rom/rom_image.h"

#include <algorithm>

namespace corvessa {

namespace {

// Adds map's reading of the block at offset to the table that starts there, or a new one.
void AddBlock(std::vector<EncounterTable>& tables, int map, TableKind kind, qint32 offset,
              const EncounterBlock& block, const WildSlots& shape) {
    // Tables are matched by rate-byte offset alone. Two maps whose pointers lead to the same byte
    // therefore join one table, even when one reads it as land and the other as water.
    const auto same = [offset](const EncounterTable& t) { return t.Offset == offset; };
    auto it = std::find_if(tables.begin(), tables.end(), same);
    if (it == tables.end()) {
        tables.push_back(LandOrWaterTable(kind, offset, block, shape));
        it = tables.end() - 1;
    }
    it->Maps.push_back(map);
    it->ReadAs.push_back(kind);
    // Kind keeps the first map's reading; a later reader of another kind only sets the flag.
    it->MixedKinds = it->MixedKinds || it->Kind != kind;
}

// Every map's SharedWith, from one sweep over the land and water tables in the order of their
// first byte: the maps of one table share it, and so do those of two tables that overlap.
void FindSharedMaps(ImageTables& tables) {
    std::vector<const EncounterTable*> blocks;
    for (const EncounterTable& table : tables.Tables) {
        if (!IsRod(table.Kind))
            blocks.push_back(&table);
    }
    // Sorted by first byte, a later table overlaps blocks[i] exactly when it starts before
    // blocks[i] ends. So the inner scan stops at the first one that doesn't: with [0x100, 0x115),
    // [0x110, 0x125) and [0x130, …), the second is shared and the third ends the scan.
    std::sort(blocks.begin(), blocks.end(), [](const EncounterTable* a, const EncounterTable* b) {
        return a->First() < b->First();
    });
    const auto share = [&](const EncounterTable& a, const EncounterTable& b) {
        for (int map : a.Maps) {
            for (int other : b.Maps) {
                if (other != map)
                    tables.Shared[size_t(map)].append(other);
            }
        }
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        // The maps of one table share with each other; the other != map check keeps a map out of
        // its own list.
        share(*blocks[i], *blocks[i]);
        for (size_t j = i + 1; j < blocks.size() && blocks[j]->First() < blocks[i]->End(); ++j) {
            share(*blocks[i], *blocks[j]);
            // Called both ways because share only appends to the lists of its first table's maps.
            share(*blocks[j], *blocks[i]);
        }
    }
    // One pair can be found through several tables, such as a map's land and water tables both
    // overlapping another map's, so each list is sorted and deduplicated.
    for (QList<int>& maps : tables.Shared) {
        std::sort(maps.begin(), maps.end());
        maps.erase(std::unique(maps.begin(), maps.end()), maps.end());
    }
}

} // namespace

ImageTables ReadImageTables(const RomImage& image) {
    ImageTables result;
    result.EndMap = image.MapCount();
    result.Rods.ReadRodTables(image);
    result.Slots = image.Layout().Slots;
    const WildSlots& shape = result.Slots;
    for (int map = 0; map < result.EndMap; ++map) {
        MapState& state = result.Maps[size_t(map)];
        state.ReadMapBlocks(image, quint8(map), result.Rods);
        if (state.LandPresent())
            AddBlock(result.Tables, map, TableKind::Land, state.LandCommitOffset(), state.LandData,
                     shape);
        if (state.WaterPresent())
            AddBlock(result.Tables, map, TableKind::Water, state.WaterCommitOffset(),
                     state.WaterData, shape);
    }
    FindSharedMaps(result);
    if (!result.Rods.Present())
        return result;
    result.Tables.push_back(OldRodTable(result.Rods));
    result.Tables.push_back(GoodRodTable(result.Rods));
    for (const RodList& list : result.Rods.SuperRod)
        result.Tables.push_back(SuperRodTable(list));
    return result;
}

const EncounterTable* ImageTables::Find(TableKind kind, int map) const {
    for (const EncounterTable& table : Tables) {
        // The Old and Good Rod tables have no maps, so they match on kind whatever map is asked
        // for.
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
