#include "diff.h"

#include "all_maps.h"
#include "cli_text.h"
#include "rod_report.h"
#include "rom_image.h"

#include <QStringList>
#include <algorithm>
#include <vector>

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

// Marks the bytes of every present table of maps, and every entry of the rod tables.
void MarkTables(const AllMaps& maps, const RodTables& rods, std::vector<bool>& mask) {
    const auto mark = [&mask](qint32 from, qint32 length) {
        const size_t to = size_t(from) + size_t(length);
        if (mask.size() < to)
            mask.resize(to, false);
        std::fill(mask.begin() + from, mask.begin() + qsizetype(to), true);
    };
    for (const MapState& state : maps) {
        if (state.LandPresent())
            mark(state.LandCommitOffset(), BlockSize);
        if (state.WaterPresent())
            mark(state.WaterCommitOffset(), BlockSize);
    }
    for (const qint32 offset : rods.EntryOffsets())
        mark(offset, 1);
}

QString Bytes(qint64 n) {
    return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n);
}

// One line for what differs outside every table of either image, or nothing.
QString OutsideLine(const RomImage& before, const RomImage& after, const AllMaps& a,
                    const AllMaps& b, const RodTables& rodsA, const RodTables& rodsB) {
    std::vector<bool> mask;
    MarkTables(a, rodsA, mask);
    MarkTables(b, rodsB, mask);
    qint64 count = 0;
    qint32 first = -1;
    const qint32 common = std::min(before.Length(), after.Length());
    const char* x = before.Data().constData();
    const char* y = after.Data().constData();
    for (qint32 i = 0; i < common; ++i) {
        if (x[i] != y[i] && (size_t(i) >= mask.size() || !mask[i])) {
            if (count++ == 0)
                first = i;
        }
    }
    QStringList parts;
    if (count > 0)
        parts.append(QStringLiteral("%1 %2, the first at %3")
                         .arg(Bytes(count),
                              count == 1 ? QStringLiteral("differs") : QStringLiteral("differ"),
                              OffsetText(first)));
    if (before.Length() != after.Length())
        parts.append(QStringLiteral("the lengths differ, %1 and %2")
                         .arg(Bytes(before.Length()), Bytes(after.Length())));
    return parts.isEmpty()
               ? QString()
               : QStringLiteral("Outside the tables: ") + parts.join(QStringLiteral(", and "));
}

} // namespace

ImageDiff DiffImages(const RomImage& before, const RomImage& after) {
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
    ImageDiff diff;
    diff.TablesDiffer = !lines.isEmpty();
    const QString outside = OutsideLine(before, after, a, b, rodsA, rodsB);
    if (!outside.isEmpty())
        lines.append(outside);
    diff.Text = lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return diff;
}

QString DiffText(const RomImage& before, const RomImage& after) {
    return DiffImages(before, after).Text;
}

} // namespace corvessa
