/*
 * Renders the plain-text dump. DumpText reads the tables once and writes the game, any layout and
 * name notes, and the rod lines. It then writes one block per map from MapText, holding the map's
 * pointer, its offset, the maps it shares bytes with, and its land, water and super rod tables.
 * Maps from the pointer table's end on get a single line from PastTableEndLine instead.
 */
#include "dump_text.h"

#include "cli_text.h"
#include "rod_report.h"
#include "rom/rom_image.h"
#include "tables/image_tables.h"
#include "text/byte_text.h"

#include <QStringList>

namespace corvessa {

namespace {

QString TableText(const QString& title, const EncounterBlock& block, qint32 offset,
                  const SpeciesNameTable& names) {
    const QString head = QStringLiteral("  %1 at %2: ").arg(title, OffsetText(offset));
    // An absent table gives "none" on its heading line and no slot lines.
    if (!block.Present())
        return head + QStringLiteral("none\n");
    QString text = head + QStringLiteral("rate %1\n").arg(block.Rate());
    for (int i = 0; i < block.Slots; ++i) {
        const EncounterSlot slot = block.Slot(i);
        text += QStringLiteral("    slot %1: level %2, %3\n")
                    .arg(i + 1)
                    .arg(slot.Level)
                    .arg(SpeciesLabel(names, slot.Species));
    }
    return text;
}

QString MapText(const RomImage& image, const ImageTables& tables, int map,
                const SpeciesNameTable& names) {
    // The leading newline puts a blank line between maps, as the heading below also begins with
    // one.
    if (map >= tables.EndMap)
        return QLatin1Char('\n') + PastTableEndLine(image, map, tables.EndMap);
    const MapState& state = tables.Maps[size_t(map)];
    QString text = QStringLiteral("\nMap %1: pointer %2, offset %3\n")
                       .arg(MapLabel(image, map))
                       .arg(state.PointerBytes[0] | state.PointerBytes[1] << 8)
                       .arg(OffsetText(state.MapOffset()));
    const QList<int> shared = tables.SharedWith(map);
    if (!shared.isEmpty()) {
        QStringList numbers;
        for (int other : shared)
            numbers.append(QString::number(other));
        // "map" or "maps" is chosen by how many maps share the bytes; for example, two maps print
        // "maps 3, 7".
        text += QStringLiteral("  Shares table bytes with %1 %2\n")
                    .arg(shared.size() == 1 ? QStringLiteral("map") : QStringLiteral("maps"),
                         numbers.join(QStringLiteral(", ")));
    }
    return text + TableText(QStringLiteral("Land"), state.LandData, state.MapOffset(), names) +
           TableText(QStringLiteral("Water"), state.WaterData, state.WaterOffset, names) +
           SuperRodText(image, tables.Rods, map, names);
}

} // namespace

QString PastTableEndLine(const RomImage& image, int map, int end) {
    // The map equal to end is the table's $FFFF terminator itself, and every later map lies past
    // it.
    return QStringLiteral("Map %1: %2, no tables\n")
        .arg(MapLabel(image, map), map == end
                                       ? QStringLiteral("the end of the pointer table ($FFFF)")
                                       : QStringLiteral("past the end of the pointer table"));
}

QString DumpText(const RomImage& image, std::optional<quint8> onlyMap, NameChoice choice) {
    const ImageTables tables = ReadImageTables(image);
    const SpeciesNameTable names = image.NameTable().Shown(choice);
    QString text = QStringLiteral("Game: %1\n").arg(GameText(GameLabel(image)));
    for (const QString& note : image.Layout().Notes)
        text += QStringLiteral("Note: %1\n").arg(note);
    // Where the image's own names could not be read, as the window's game label tells.
    if (const QString why = image.NameTable().NamesNote();
        choice == NameChoice::Image && image.Layout().Usable() && !why.isEmpty())
        text += QStringLiteral("Note: %1\n").arg(why);
    text += RodsText(tables.Rods, names);
    // Every map up to MapCount is written, so maps past the table's end get their line here too.
    for (int m = 0; m < MapCount; ++m) {
        if (!onlyMap || *onlyMap == m)
            text += MapText(image, tables, m, names);
    }
    return text;
}

} // namespace corvessa
