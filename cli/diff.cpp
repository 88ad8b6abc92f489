/*
 * Compares two images' encounter data as text. Each image's tables are read once. The old and good
 * rods are compared first, then every map's land, water and super rod tables, each under a heading
 * for the map that has changes. A mask of every table byte in either image then lets the bytes
 * outside the tables be counted on one line of their own. TablesDiffer is taken from the game and
 * table lines alone, before that line is added.
 */
#include "diff.h"

#include "cli_text.h"
#include "rod_report.h"
#include "rom/rom_image.h"
#include "tables/image_tables.h"
#include "text/byte_text.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace corvessa {

namespace {

QString RateText(const EncounterBlock& block) {
    // An absent table reads "none" whatever its rate byte holds.
    return block.Present() ? QStringLiteral("rate %1").arg(block.Rate()) : QStringLiteral("none");
}

QString SlotText(const EncounterBlock& block, int i, const SpeciesNameTable& names) {
    // A slot index past this table's own slot count reads "none", as for an absent table.
    if (!block.Present() || i >= block.Slots)
        return QStringLiteral("none");
    const EncounterSlot slot = block.Slot(i);
    return QStringLiteral("level %1, %2").arg(slot.Level).arg(SpeciesLabel(names, slot.Species));
}

// One line per field that differs; an absent table reads "none" throughout.
QStringList TableDiff(const QString& title, const EncounterBlock& a, const EncounterBlock& b,
                      const DiffNames& names) {
    QStringList lines;
    // Rates are compared through their text, so two absent tables never give a line.
    const auto compare = [&lines](const QString& field, const QString& x, const QString& y) {
        if (x != y)
            lines.append(QStringLiteral("  %1: %2 -> %3").arg(field, x, y));
    };
    compare(title, RateText(a), RateText(b));
    // Slots are compared by their bytes, each shown by its own image's names: two images'
    // names for one code are no change, and two codes of one name are.
    // Two images of different slot counts: a slot one of them lacks reads "none".
    const auto slotOf = [](const EncounterBlock& block, int i) {
        // Two missing slots compare equal; a missing slot against a present one differs.
        return block.Present() && i < block.Slots ? std::optional(block.Slot(i)) : std::nullopt;
    };
    // The loop runs to the larger slot count: with 10 slots against 8, slots 9 and 10 are compared
    // against nothing and print "-> none".
    for (int i = 0; i < std::max(a.Slots, b.Slots); ++i) {
        if (slotOf(a, i) != slotOf(b, i))
            lines.append(QStringLiteral("  %1 slot %2: %3 -> %4")
                             .arg(title)
                             .arg(i + 1)
                             .arg(SlotText(a, i, names.Before), SlotText(b, i, names.After)));
    }
    return lines;
}

// Marks the bytes of every land and water table, and every entry of the rod tables.
void MarkTables(const ImageTables& tables, std::vector<bool>& mask) {
    const auto mark = [&mask](qint32 from, qint32 length) {
        // The mask grows to cover the range and new entries start false, so only marked bytes
        // count as table bytes.
        const size_t to = size_t(from) + size_t(length);
        if (mask.size() < to)
            mask.resize(to, false);
        std::fill(mask.begin() + from, mask.begin() + qsizetype(to), true);
    };
    for (const EncounterTable& table : tables.Tables) {
        // A rod table's entries are not one run of bytes, so only each slot's level byte and
        // species byte are marked.
        if (!IsRod(table.Kind)) {
            mark(table.Offset, table.End() - table.Offset);
            continue;
        }
        for (int i = 0; i < table.Slots; ++i) {
            mark(table.LevelAt[size_t(i)], 1);
            mark(table.SpeciesAt[size_t(i)], 1);
        }
    }
}

// One line for what differs outside every table of either image, or nothing.
QString OutsideLine(const RomImage& before, const RomImage& after, const ImageTables& a,
                    const ImageTables& b) {
    std::vector<bool> mask;
    // Marking the tables of both images leaves out a byte that lies in a table of either one, even
    // where the tables sit at different offsets.
    MarkTables(a, mask);
    MarkTables(b, mask);
    qint64 count = 0;
    qint32 first = -1;
    // Only the bytes both images have are compared; a difference in length gets its own part of
    // the line.
    const qint32 common = std::min(before.Length(), after.Length());
    const char* x = before.Data().constData();
    const char* y = after.Data().constData();
    for (qint32 i = 0; i < common; ++i) {
        // A byte past the end of the mask lies outside every table.
        if (x[i] != y[i] && (size_t(i) >= mask.size() || !mask[i])) {
            // The post-increment records the offset of the first difference only.
            if (count++ == 0)
                first = i;
        }
    }
    QStringList parts;
    if (count > 0)
        parts.append(QStringLiteral("%1 %2, the first at %3")
                         .arg(ByteCountText(count),
                              count == 1 ? QStringLiteral("differs") : QStringLiteral("differ"),
                              OffsetText(first)));
    if (before.Length() != after.Length())
        parts.append(QStringLiteral("the lengths differ, %1 and %2")
                         .arg(ByteCountText(before.Length()), ByteCountText(after.Length())));
    return parts.isEmpty()
               ? QString()
               : QStringLiteral("Outside the tables: ") + parts.join(QStringLiteral(", and "));
}

} // namespace

ImageDiff DiffImages(const RomImage& before, const RomImage& after, NameChoice choice) {
    const SpeciesNameTable beforeNames = before.NameTable().Shown(choice);
    const SpeciesNameTable afterNames = after.NameTable().Shown(choice);
    const DiffNames names{beforeNames, afterNames};
    QStringList lines;
    if (GameLabel(before) != GameLabel(after))
        lines.append(QStringLiteral("Game: %1 -> %2")
                         .arg(GameText(GameLabel(before)), GameText(GameLabel(after))));
    const ImageTables a = ReadImageTables(before);
    const ImageTables b = ReadImageTables(after);
    // The old and good rods belong to no single map, so their lines come before every map's.
    lines += OldAndGoodRodDiff(a.Rods, b.Rods, names);
    for (int m = 0; m < MapCount; ++m) {
        const MapState& was = a.Maps[size_t(m)];
        const MapState& now = b.Maps[size_t(m)];
        const QStringList changes =
            TableDiff(QStringLiteral("land"), was.LandData, now.LandData, names) +
            TableDiff(QStringLiteral("water"), was.WaterData, now.WaterData, names) +
            SuperRodDiff(a.Rods, b.Rods, m, names);
        if (!changes.isEmpty())
            lines += QStringList{QStringLiteral("Map %1").arg(MapLabel(after, m))} + changes;
    }
    ImageDiff diff;
    // Taken before the outside line is added, so images that differ only outside the tables have
    // text but TablesDiffer stays false.
    diff.TablesDiffer = !lines.isEmpty();
    const QString outside = OutsideLine(before, after, a, b);
    if (!outside.isEmpty())
        lines.append(outside);
    // Each line ends with a newline, and no lines give an empty string.
    diff.Text = lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return diff;
}

QString DiffText(const RomImage& before, const RomImage& after, NameChoice choice) {
    return DiffImages(before, after, choice).Text;
}

} // namespace corvessa
