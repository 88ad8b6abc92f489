/*
 * Builds the text of the chances command for one map: a header, then each table's encounter rate
 * and per-species chances, then the rod tables' lines. An absent table gets a "none" line. A map
 * at or past the table's end gets only the line saying so.
 */
#include "chances.h"

#include "cli_text.h"
#include "dump_text.h"
#include "layout/pointer_table.h"
#include "rod_report.h"
#include "rom/rom_image.h"
#include "tables/encounter_table.h"
#include "tables/map_state.h"

namespace corvessa {

namespace {

QString TableChances(const QString& title, const EncounterBlock& block, const WildSlots& shape,
                     const SpeciesNameTable& names) {
    if (!block.Present())
        return title + QStringLiteral(": none\n");
    // For example, a rate of 25 gives "an encounter on 25/256 steps" followed by the percentage
    // ChancePercent makes of 25 out of 256.
    QString text = QStringLiteral("%1: an encounter on %2/256 steps (%3)\n")
                       .arg(title)
                       .arg(block.Rate())
                       .arg(ChancePercent(block.Rate(), 256));
    return text + SpeciesChanceLines(SpeciesChances(block, shape), names);
}

} // namespace

QString SpeciesChanceLines(const std::vector<SpeciesChance>& chances,
                           const SpeciesNameTable& names) {
    QString text;
    for (const SpeciesChance& entry : chances)
        text += QStringLiteral("  %1  %2/%3  %4\n")
                    .arg(PaddedToColumns(SpeciesLabel(names, entry.Species), 22))
                    .arg(entry.Chance, 3)
                    .arg(entry.OutOf)
                    .arg(ChancePercent(entry.Chance, entry.OutOf), 6);
    return text;
}

QString ChancesText(const RomImage& image, quint8 map, NameChoice choice) {
    const int end = image.MapCount();
    // Checked before anything is read, so no bytes past the table's end are taken as tables.
    if (map >= end)
        return PastTableEndLine(image, map, end);
    RodTables rods;
    rods.ReadRodTables(image);
    MapState state;
    // The rod tables are read once and serve both the map's reading and the rod lines.
    state.ReadMapBlocks(image, map, rods);
    const SpeciesNameTable names = image.NameTable().Shown(choice);
    return QStringLiteral("Map %1\n").arg(MapLabel(image, map)) +
           TableChances(QStringLiteral("Land"), state.LandData, image.Layout().Slots, names) +
           TableChances(QStringLiteral("Water"), state.WaterData, image.Layout().Slots, names) +
           RodChancesText(rods, map, names);
}

} // namespace corvessa
