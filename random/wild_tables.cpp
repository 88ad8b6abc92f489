#include "wild_tables.h"

#include "map_state.h"
#include "map_table.h"
#include "pointer_table.h"
#include "rom_image.h"

#include <cstdlib>

namespace corvessa {

namespace {

bool RealMap(int map) {
    return MapName(map) != QLatin1String("** Bad Map **");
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
    tables.push_back({offset, kind, {map}, RealMap(map), false, block});
}

QString TableLabel(const WildTable& table) {
    return QStringLiteral("the %1 table of map %2 at $%3")
        .arg(KindName(table.Kind))
        .arg(table.Maps.front())
        .arg(QString::number(table.Offset, 16).toUpper());
}

} // namespace

QString KindName(TableKind kind) {
    return kind == TableKind::Land ? QStringLiteral("land") : QStringLiteral("water");
}

int PointerTableEnd(const RomImage& image) {
    for (int map = 0; map < MapCount; ++map) {
        std::array<quint8, 2> entry{};
        if (image.ReadAt(PointerTable::EntryOffset(image.Layout(), quint8(map)), 2, entry.data()) ==
                2 &&
            entry[0] == 0xFF && entry[1] == 0xFF)
            return map;
    }
    return MapCount;
}

WildTables CollectWildTables(const RomImage& image) {
    WildTables result;
    result.EndMap = PointerTableEnd(image);
    std::vector<WildTable> all;
    for (int map = 0; map < result.EndMap; ++map) {
        MapState state;
        state.ReadMapBlocks(image, quint8(map));
        if (state.LandPresent())
            AddTable(all, map, TableKind::Land, state.LandCommitOffset(), state.LandData);
        if (state.WaterPresent())
            AddTable(all, map, TableKind::Water, state.WaterCommitOffset(), state.WaterData);
    }
    // Writing one of two tables that overlap at different starts would change the other's
    // rate or split its slots, so neither is touched.
    std::vector<bool> leave(all.size(), false);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].Offset + BlockSize > image.Length()) {
            leave[i] = true;
            result.LeftAlone
                << QStringLiteral("%1 runs past the end of the image").arg(TableLabel(all[i]));
        }
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (std::abs(all[i].Offset - all[j].Offset) < BlockSize) {
                leave[i] = leave[j] = true;
                result.LeftAlone
                    << QStringLiteral("%1 overlaps %2").arg(TableLabel(all[i]), TableLabel(all[j]));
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
