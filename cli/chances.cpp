#include "chances.h"

#include "all_maps.h"
#include "cli_text.h"
#include "dump_text.h"
#include "map_state.h"
#include "rod_report.h"

#include <algorithm>

namespace corvessa {

namespace {

QString Percent(int outOf256) {
    return QString::number(100.0 * outOf256 / 256, 'f', 1) + QLatin1Char('%');
}

QString TableChances(const QString& title, const EncounterBlock& block) {
    if (!block.Present())
        return title + QStringLiteral(": none\n");
    QString text = QStringLiteral("%1: an encounter on %2/256 steps (%3)\n")
                       .arg(title)
                       .arg(block.Rate())
                       .arg(Percent(block.Rate()));
    for (const SpeciesChance& entry : SpeciesChances(block))
        text += QStringLiteral("  %1  %2/256  %3\n")
                    .arg(SpeciesLabel(entry.Species), -22)
                    .arg(entry.Chance, 3)
                    .arg(Percent(entry.Chance), 6);
    return text;
}

} // namespace

std::vector<SpeciesChance> SpeciesChances(const EncounterBlock& block) {
    std::vector<SpeciesChance> list;
    for (int i = 0; i < SlotCount; ++i) {
        const quint8 code = block.Slot(i).Species;
        auto found = std::find_if(list.begin(), list.end(),
                                  [code](const SpeciesChance& e) { return e.Species == code; });
        if (found == list.end())
            list.push_back({code, SlotChances[i]});
        else
            found->Chance += SlotChances[i];
    }
    std::stable_sort(list.begin(), list.end(), [](const SpeciesChance& a, const SpeciesChance& b) {
        return a.Chance > b.Chance;
    });
    return list;
}

QString ChancesText(const RomImage& image, quint8 map) {
    const int end = TableEnd(image);
    if (map >= end)
        return PastTableEndLine(map, end);
    MapState state;
    state.ReadMapBlocks(image, map);
    RodTables rods;
    rods.ReadRodTables(image);
    return QStringLiteral("Map %1\n").arg(MapLabel(map)) +
           TableChances(QStringLiteral("Land"), state.LandData) +
           TableChances(QStringLiteral("Water"), state.WaterData) + RodChancesText(rods, map);
}

} // namespace corvessa
