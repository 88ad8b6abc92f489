#include "diff.h"

#include "all_maps.h"
#include "cli_text.h"
#include "rod_report.h"
#include "rom_image.h"

#include <QStringList>

namespace corvessa {

namespace {

QString RateText(const EncounterBlock& block) {
    return block.Present() ? QStringLiteral("rate %1").arg(block.Rate()) : QStringLiteral("none");
}

QString SlotText(const EncounterBlock& block, int i) {
    if (!block.Present())
        return QStringLiteral("none");
    const EncounterSlot slot = block.Slot(i);
    return QStringLiteral("level %1, %2").arg(slot.Level).arg(SpeciesLabel(slot.Species));
}

// One line per field that differs; an absent table reads "none" throughout.
QStringList TableDiff(const QString& title, const EncounterBlock& a, const EncounterBlock& b) {
    QStringList lines;
    const auto compare = [&lines](const QString& field, const QString& x, const QString& y) {
        if (x != y)
            lines.append(QStringLiteral("  %1: %2 -> %3").arg(field, x, y));
    };
    compare(title, RateText(a), RateText(b));
    for (int i = 0; i < SlotCount; ++i)
        compare(QStringLiteral("%1 slot %2").arg(title).arg(i), SlotText(a, i), SlotText(b, i));
    return lines;
}

} // namespace

QString DiffText(const RomImage& before, const RomImage& after) {
    QStringList lines;
    if (GameLabel(before) != GameLabel(after))
        lines.append(QStringLiteral("Game: %1 -> %2")
                         .arg(GameText(GameLabel(before)), GameText(GameLabel(after))));
    const AllMaps a = ReadAllMaps(before);
    const AllMaps b = ReadAllMaps(after);
    RodTables rodsA;
    RodTables rodsB;
    rodsA.ReadRodTables(before);
    rodsB.ReadRodTables(after);
    lines += OldAndGoodRodDiff(rodsA, rodsB);
    for (int m = 0; m < MapCount; ++m) {
        const QStringList changes =
            TableDiff(QStringLiteral("land"), a[m].LandData, b[m].LandData) +
            TableDiff(QStringLiteral("water"), a[m].WaterData, b[m].WaterData) +
            SuperRodDiff(rodsA, rodsB, m);
        if (!changes.isEmpty())
            lines += QStringList{QStringLiteral("Map %1").arg(MapLabel(m))} + changes;
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace corvessa
