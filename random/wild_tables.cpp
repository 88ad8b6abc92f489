/*
 * Turns the image's encounter tables into the ones the randomizer may rewrite. ReadImageTables
 * supplies the raw tables; Wild makes each a WildTable, trimming Super Rod lists to maps before
 * the end marker, naming its maps and setting Reachable. CollectWildTables then drops any table
 * that runs past the image or shares bytes with another, adding a LeftAlone line built from
 * LabelAt for each reason. The tables kept stay in the order ReadImageTables gave them.
 */
#include "wild_tables.h"

#include "maps/map_table.h"
#include "rom/rom_image.h"
#include "tables/image_tables.h"
#include "text/byte_text.h"

#include <algorithm>
#include <optional>

namespace corvessa {

namespace {

// A map named with this placeholder does not make a land or water table reachable.
bool RealMap(const QString& name) {
    return name != QLatin1String("** Bad Map **");
}

// The table as the randomizer sees it, or none: a Super Rod list that only maps past the
// pointer table's end fish from is none.
std::optional<WildTable> Wild(const RomImage& image, const EncounterTable& table, int endMap) {
    // Rod tables start out reachable and keep that; ReadAs and the other inherited fields come
    // over from the source table.
    WildTable wild{table, IsRod(table.Kind), {}};
    if (table.Kind == TableKind::SuperRod) {
        wild.Maps.clear();
        for (int map : table.Maps) {
            // For example, with endMap 248 and maps {12, 250}, only map 12 is kept.
            if (map < endMap)
                wild.Maps.push_back(map);
        }
        if (wild.Maps.empty())
            return std::nullopt;
        // ReadAs is reset to one SuperRod entry per kept map, so it has the same length as the
        // trimmed Maps.
        wild.ReadAs.assign(wild.Maps.size(), TableKind::SuperRod);
    }
    for (int map : wild.Maps)
        wild.MapNames.append(image.MapName(map));
    // Reachable when at least one map name differs from the placeholder; an empty map list leaves
    // it false.
    if (!IsRod(table.Kind))
        wild.Reachable = std::any_of(wild.MapNames.begin(), wild.MapNames.end(), RealMap);
    return wild;
}

QString LabelAt(const WildTable& table) {
    return QStringLiteral("%1 at %2").arg(TableLabel(table), OffsetText(table.Offset));
}

} // namespace

// Only the first map is named, even when the table serves several maps.
QString TableLabel(const WildTable& table) {
    if (table.Maps.empty())
        return QStringLiteral("the %1").arg(KindName(table.Kind));
    const int map = table.Maps.front();
    return QStringLiteral("the %1 %2 of map %3 \"%4\"")
        .arg(KindName(table.Kind),
             table.Kind == TableKind::SuperRod ? QStringLiteral("list") : QStringLiteral("table"))
        .arg(map)
        .arg(table.MapNames.front());
}

WildTables CollectWildTables(const RomImage& image) {
    const ImageTables tables = ReadImageTables(image);
    WildTables result;
    result.EndMap = tables.EndMap;
    std::vector<WildTable> all;
    for (const EncounterTable& table : tables.Tables) {
        if (std::optional<WildTable> wild = Wild(image, table, tables.EndMap))
            all.push_back(std::move(*wild));
    }
    // Writing one of two tables that overlap at different starts would change the other's
    // rate or split its slots, so neither is touched.
    std::vector<bool> leave(all.size(), false);
    // Each pair is checked once, with j after i; both tables of a pair are left out, and a table
    // that overlaps several others gets one LeftAlone line per pair.
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].End() > image.Length()) {
            leave[i] = true;
            result.LeftAlone
                << QStringLiteral("%1 runs past the end of the image").arg(LabelAt(all[i]));
        }
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (all[i].SharesBytesWith(all[j])) {
                leave[i] = leave[j] = true;
                result.LeftAlone
                    << QStringLiteral("%1 overlaps %2").arg(LabelAt(all[i]), LabelAt(all[j]));
            }
        }
    }
    // Dropping happens only after every pair has been checked, so a table that overlaps two others
    // is still compared with both.
    for (size_t i = 0; i < all.size(); ++i) {
        if (!leave[i])
            result.Tables.push_back(all[i]);
    }
    return result;
}

} // namespace corvessa
