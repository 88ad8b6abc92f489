/*
 * Formats a randomize result as text. It writes a header, then for each drawn table a heading with
 * its maps, kind, offset and theme. After that comes one line per slot with the old and new level
 * and species, and at the end the lists of species left out and tables left alone. Slot codes are
 * named through the image's name table, and a code it does not know prints as its number.
 */
#include "spoiler_log.h"

#include "maps/map_table.h"
#include "species/species_table.h"
#include "species_stats.h"
#include "text/byte_text.h"

#include <QStringList>

namespace corvessa {

namespace {

QString SlotText(EncounterSlot slot, const SpeciesNameTable& names, NameChoice choice) {
    // Slots hold species codes, not Pokédex numbers. IndexOf maps a code back and gives none for a
    // code the table does not know.
    const std::optional<int> index = names.IndexOf(slot.Species);
    return QStringLiteral("level %1 %2")
        .arg(slot.Level)
        .arg(index ? names.Name(*index, choice) : QStringLiteral("code %1").arg(slot.Species));
}

// "Machoke → Machop (level 3)" where the slot's level moved the drawn species along its line.
QString AfterText(const RandomizedTable& table, int i, const SpeciesNameTable& names,
                  NameChoice choice) {
    const EncounterSlot after = table.After.Slot(i);
    // Drawn may be shorter than the slot count, or empty. A missing entry counts as 0, which means
    // the level moved nothing.
    const int drawn = size_t(i) < table.Drawn.size() ? table.Drawn[size_t(i)] : 0;
    const std::optional<int> index = names.IndexOf(after.Species);
    if (drawn == 0 || !index)
        return SlotText(after, names, choice);
    // drawn is already a Pokédex number, so it is named directly; only the slot's code goes
    // through IndexOf.
    return QStringLiteral("%1 → %2 (level %3)")
        .arg(names.Name(drawn, choice), names.Name(*index, choice))
        .arg(after.Level);
}

QString TableHeading(const RandomizedTable& table) {
    QStringList maps;
    for (size_t i = 0; i < table.Table.Maps.size(); ++i)
        maps << QStringLiteral("Map %1 \"%2\"")
                    .arg(table.Table.Maps[i])
                    .arg(table.Table.MapNames.value(qsizetype(i)));
    const QString where = OffsetText(table.Table.Offset);
    QString heading =
        maps.isEmpty()
            ? QStringLiteral("%1 at %2").arg(KindName(table.Table.Kind), where)
            : QStringLiteral("%1, %2 at %3")
                  .arg(maps.join(QStringLiteral(", ")), KindName(table.Table.Kind), where);
    if (table.Type)
        heading += QStringLiteral(", type %1").arg(TypeName(*table.Type).value_or(QString()));
    return heading + QLatin1Char('\n');
}

} // namespace

QString SpoilerLog(const RandomizeResult& result, const QString& version, quint64 seed,
                   const RandomizeSettings& settings, const QString& gameName, NameChoice names) {
    const SpeciesNameTable& imageNames = result.Image.NameTable();
    QString log =
        QStringLiteral("Corvessa %1 randomizer log\nSeed: %2\nSettings: %3\nGame: %4\n")
            .arg(version)
            .arg(seed)
            .arg(settings.Text(), gameName.isEmpty() ? QStringLiteral("not recognised") : gameName);
    for (const RandomizedTable& table : result.Tables) {
        log += QLatin1Char('\n') + TableHeading(table);
        for (int i = 0; i < table.Table.Slots; ++i)
            log += QStringLiteral("  slot %1: %2 -> %3\n")
                       .arg(i + 1)
                       .arg(SlotText(table.Table.Block.Slot(i), imageNames, names),
                            AfterText(table, i, imageNames, names));
    }
    // Both trailing sections appear only when they hold something, so a run without them ends
    // after its last table.
    if (!result.NeverStanding.isEmpty())
        log += QStringLiteral("\nLeft out of --catch-em-all, by level:\n  ") +
               result.NeverStanding.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    if (!result.LeftAlone.isEmpty())
        log += QStringLiteral("\nLeft as they are:\n  ") +
               result.LeftAlone.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    return log;
}

QString RunSummary(const RandomizeResult& result) {
    return QStringLiteral("Randomized %1 tables: changed %2")
        .arg(result.Tables.size())
        .arg(ByteCountText(result.ChangedBytes));
}

} // namespace corvessa
