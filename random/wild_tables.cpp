#include "wild_tables.h"

#include "map_state.h"
#include "map_table.h"
#include "pointer_table.h"
#include "rod_tables.h"
#include "rom_image.h"

#include <algorithm>
#include <span>

namespace corvessa {

namespace {

bool RealMap(int map) {
    return MapName(map) != QLatin1String("** Bad Map **");
}

WildTable BlockTable(int map, TableKind kind, qint32 offset, const EncounterBlock& block) {
    WildTable table{offset, kind, {map}, RealMap(map), false, block};
    for (int i = 0; i < SlotCount; ++i) {
        table.LevelAt[size_t(i)] = offset + 1 + 2 * i;
        table.SpeciesAt[size_t(i)] = offset + 2 + 2 * i;
    }
    return table;
}

void AddTable(std::vector<WildTable>& tables, int map, TableKind kind, qint32 offset,
              const EncounterBlock& block) {
    for (WildTable& table : tables) {
        if (table.Offset == offset) {
            table.Maps.push_back(map);
            table.Reachable = table.Reachable || RealMap(map);
            table.MixedKinds = table.MixedKinds || table.Kind != kind;
            return;
        }
    }
    tables.push_back(BlockTable(map, kind, offset, block));
}

// entries[i] is read from levelAt(i) and speciesAt(i).
template <typename LevelOf, typename SpeciesOf>
WildTable RodTable(TableKind kind, qint32 offset, std::span<const EncounterSlot> entries,
                   LevelOf levelAt, SpeciesOf speciesAt) {
    WildTable table{offset, kind, {}, true, false, {}};
    table.Slots = int(entries.size());
    for (int i = 0; i < table.Slots; ++i) {
        table.Block.SetSlot(i, entries[size_t(i)]);
        table.LevelAt[size_t(i)] = levelAt(i);
        table.SpeciesAt[size_t(i)] = speciesAt(i);
    }
    return table;
}

void AddRodTables(std::vector<WildTable>& tables, const RomImage& image, int endMap) {
    RodTables rods;
    rods.ReadRodTables(image);
    if (!rods.Present())
        return;
    const qint32 old = rods.Offsets.OldRod;
    tables.push_back(RodTable(
        TableKind::OldRod, old, std::span(&rods.OldRod, 1), [&](int) { return old + 1; },
        [&](int) { return old; }));
    const qint32 good = rods.Offsets.GoodRod;
    tables.push_back(RodTable(
        TableKind::GoodRod, good, rods.GoodRod, [&](int i) { return good + 2 * i; },
        [&](int i) { return good + 2 * i + 1; }));
    for (const RodList& list : rods.SuperRod) {
        std::vector<int> maps;
        for (int map : list.Maps) {
            if (map < endMap)
                maps.push_back(map);
        }
        if (maps.empty())
            continue;
        WildTable table = RodTable(
            TableKind::SuperRod, list.Offset, std::span(list.Slots.data(), size_t(list.Count)),
            [&](int i) { return list.LevelOffset(i); },
            [&](int i) { return list.SpeciesOffset(i); });
        std::sort(maps.begin(), maps.end());
        table.Maps = maps;
        tables.push_back(table);
    }
}

QString LabelAt(const WildTable& table) {
    return QStringLiteral("%1 at $%2")
        .arg(TableLabel(table), QString::number(table.Offset, 16).toUpper());
}

} // namespace

QString KindName(TableKind kind) {
    switch (kind) {
    case TableKind::Land:
        return QStringLiteral("land");
    case TableKind::Water:
        return QStringLiteral("water");
    case TableKind::OldRod:
        return QStringLiteral("Old Rod");
    case TableKind::GoodRod:
        return QStringLiteral("Good Rod");
    case TableKind::SuperRod:
        break;
    }
    return QStringLiteral("Super Rod");
}

bool IsRod(TableKind kind) {
    return kind != TableKind::Land && kind != TableKind::Water;
}

qint32 WildTable::First() const {
    qint32 first = Offset;
    for (int i = 0; i < Slots; ++i)
        first = std::min({first, LevelAt[size_t(i)], SpeciesAt[size_t(i)]});
    return first;
}

qint32 WildTable::End() const {
    qint32 end = IsRod(Kind) ? Offset + 1 : Offset + BlockSize;
    for (int i = 0; i < Slots; ++i)
        end = std::max({end, LevelAt[size_t(i)] + 1, SpeciesAt[size_t(i)] + 1});
    return end;
}

QString TableLabel(const WildTable& table) {
    if (table.Maps.empty())
        return QStringLiteral("the %1").arg(KindName(table.Kind));
    const int map = table.Maps.front();
    return QStringLiteral("the %1 %2 of map %3 \"%4\"")
        .arg(KindName(table.Kind),
             table.Kind == TableKind::SuperRod ? QStringLiteral("list") : QStringLiteral("table"))
        .arg(map)
        .arg(MapName(map));
}

WildTables CollectWildTables(const RomImage& image) {
    WildTables result;
    result.EndMap = TableEnd(image);
    std::vector<WildTable> all;
    for (int map = 0; map < result.EndMap; ++map) {
        MapState state;
        state.ReadMapBlocks(image, quint8(map));
        if (state.LandPresent())
            AddTable(all, map, TableKind::Land, state.LandCommitOffset(), state.LandData);
        if (state.WaterPresent())
            AddTable(all, map, TableKind::Water, state.WaterCommitOffset(), state.WaterData);
    }
    AddRodTables(all, image, result.EndMap);
    // Writing one of two tables that overlap at different starts would change the other's
    // rate or split its slots, so neither is touched.
    std::vector<bool> leave(all.size(), false);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].End() > image.Length()) {
            leave[i] = true;
            result.LeftAlone
                << QStringLiteral("%1 runs past the end of the image").arg(LabelAt(all[i]));
        }
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (all[i].First() < all[j].End() && all[j].First() < all[i].End()) {
                leave[i] = leave[j] = true;
                result.LeftAlone
                    << QStringLiteral("%1 overlaps %2").arg(LabelAt(all[i]), LabelAt(all[j]));
            }
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        if (!leave[i])
            result.Tables.push_back(all[i]);
    }
    return result;
}

} // namespace corvessa
