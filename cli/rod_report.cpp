/*
 * Presents rod tables in three forms: as JSON objects for the dump, through JsonText and the
 * SpeciesJson names; as plain text for the text dump and the chances command; and as diff lines
 * comparing two images. Old and Good Rod belong to the whole image, while each Super Rod list is
 * looked up per map with SuperRodFor, which gives null where a map has none. Each writer shows
 * that null as "none", a false "present" or empty arrays.
 */
#include "rod_report.h"

#include "chances.h"
#include "cli_text.h"
#include "json_text.h"
#include "slot_json.h"
#include "tables/encounter_table.h"
#include "text/byte_text.h"

#include <QStringList>

namespace corvessa {

namespace {

// Gives "level 12, " followed by the species label from names.
QString SlotText(EncounterSlot slot, const SpeciesNameTable& names) {
    return QStringLiteral("level %1, %2").arg(slot.Level).arg(SpeciesLabel(names, slot.Species));
}

QString MapsText(const RomImage& image, const QList<int>& maps) {
    QStringList labels;
    for (int map : maps)
        labels.append(MapLabel(image, map));
    return labels.join(QStringLiteral(", "));
}

// Equal entries give no line; otherwise one indented line, with the before entry named by the
// first image's names and the after entry by the second's.
QStringList SlotDiff(const QString& what, EncounterSlot before, EncounterSlot after,
                     const DiffNames& names) {
    if (before == after)
        return {};
    return {QStringLiteral("  %1: %2 -> %3")
                .arg(what, SlotText(before, names.Before), SlotText(after, names.After))};
}

} // namespace

void WriteOldRod(JsonText& json, const RodTables& rods, const SpeciesJson& names) {
    // The offset and presence keys go in through WriteSlot's callback, so the object's keys stay
    // in alphabetical order.
    WriteSlot(json, names, rods.OldRod, [&rods](JsonText& more) {
        more.Key("offset").Int(rods.Offsets.OldRod).Key("present").Bool(rods.Present());
    });
}

void WriteGoodRod(JsonText& json, const RodTables& rods, const SpeciesJson& names) {
    json.Object()
        .Key("offset")
        .Int(rods.Offsets.GoodRod)
        .Key("present")
        .Bool(rods.Present())
        .Key("slots")
        .Array();
    // Without rod tables "slots" is an empty list; the two Ends close the list and then the
    // object.
    if (rods.Present()) {
        for (EncounterSlot slot : rods.GoodRod)
            WriteSlot(json, names, slot);
    }
    json.End().End();
}

void WriteSuperRod(JsonText& json, const RodTables& rods, int map, const SpeciesJson& names) {
    const RodList* list = rods.SuperRodFor(map);
    json.Object();
    // "chances" is written only for a map with a list; keys come in alphabetical order, so it goes
    // first.
    if (list) {
        json.Key("chances").Array();
        for (const SpeciesChance& entry : SpeciesChances(SuperRodTable(*list)))
            WriteChance(json, names, entry);
        json.End();
    }
    // A map without a list gets offset 0 and present false, with empty sharedWith and slots
    // arrays.
    json.Key("offset").Int(list ? list->Offset : 0).Key("present").Bool(list != nullptr);
    json.Key("sharedWith").Array();
    if (list) {
        for (int other : rods.SharedWith(map))
            json.Int(other);
    }
    json.End().Key("slots").Array();
    if (list) {
        for (int i = 0; i < list->Count; ++i)
            WriteSlot(json, names, list->Slots[i]);
    }
    json.End().End();
}

QString RodsText(const RodTables& rods, const SpeciesNameTable& names) {
    // Without rod tables neither an offset nor an entry is shown.
    if (!rods.Present())
        return QStringLiteral("Old Rod: none\nGood Rod: none\n");
    // The Good Rod line lists its first two entries, separated by a semicolon.
    return QStringLiteral("Old Rod at %1: %2\nGood Rod at %3: %4; %5\n")
        .arg(OffsetText(rods.Offsets.OldRod), SlotText(rods.OldRod, names),
             OffsetText(rods.Offsets.GoodRod), SlotText(rods.GoodRod[0], names),
             SlotText(rods.GoodRod[1], names));
}

QString SuperRodText(const RomImage& image, const RodTables& rods, int map,
                     const SpeciesNameTable& names) {
    const RodList* list = rods.SuperRodFor(map);
    if (!list)
        return QStringLiteral("  Super Rod: none\n");
    QString text = QStringLiteral("  Super Rod at %1:").arg(OffsetText(list->Offset));
    const QList<int> shared = rods.SharedWith(map);
    // The "also used by" note appears only when other maps share this list.
    if (!shared.isEmpty())
        text += QStringLiteral(" also used by %1").arg(MapsText(image, shared));
    text += QLatin1Char('\n');
    for (int i = 0; i < list->Count; ++i)
        text +=
            QStringLiteral("    entry %1: %2\n").arg(i + 1).arg(SlotText(list->Slots[i], names));
    return text;
}

QString RodChancesText(const RodTables& rods, int map, const SpeciesNameTable& names) {
    if (!rods.Present())
        return QStringLiteral("Rods: none\n");
    // Each table becomes its kind's name followed by the lines SpeciesChanceLines gives for its
    // species chances.
    const auto lines = [&names](const EncounterTable& table) {
        return KindName(table.Kind) + QStringLiteral(":\n") +
               SpeciesChanceLines(SpeciesChances(table), names);
    };
    QString text = lines(OldRodTable(rods)) + lines(GoodRodTable(rods));
    const RodList* list = rods.SuperRodFor(map);
    return text + (list ? lines(SuperRodTable(*list)) : QStringLiteral("Super Rod: none\n"));
}

QStringList OldAndGoodRodDiff(const RodTables& before, const RodTables& after,
                              const DiffNames& names) {
    const auto shown = [](const RodTables& rods) {
        return rods.Present() ? QStringLiteral("present") : QStringLiteral("none");
    };
    QStringList lines;
    // When only one image has rod tables, a single presence line replaces the entry comparison,
    // and the loop below stops at once by its own condition.
    if (before.Present() != after.Present())
        lines.append(QStringLiteral("  rod tables: %1 -> %2").arg(shown(before), shown(after)));
    else
        lines += SlotDiff(QStringLiteral("old rod"), before.OldRod, after.OldRod, names);
    for (int i = 0; i < GoodRodSlots && before.Present() == after.Present(); ++i)
        lines += SlotDiff(QStringLiteral("good rod entry %1").arg(i + 1), before.GoodRod[i],
                          after.GoodRod[i], names);
    // The "Rods" heading is added only when some line differs, so identical rods give an empty
    // list.
    if (!lines.isEmpty())
        lines.prepend(QStringLiteral("Rods"));
    return lines;
}

QStringList SuperRodDiff(const RodTables& before, const RodTables& after, int map,
                         const DiffNames& names) {
    const RodList* a = before.SuperRodFor(map);
    const RodList* b = after.SuperRodFor(map);
    const auto shown = [](const RodList* list) {
        return list ? QStringLiteral("%1 entries").arg(list->Count) : QStringLiteral("none");
    };
    if (!a && !b)
        return {};
    // A list gained, lost or resized gives one summary line, such as "super rod: 3 entries ->
    // none"; entries are compared one by one only when the counts are equal.
    if (!a || !b || a->Count != b->Count)
        return {QStringLiteral("  super rod: %1 -> %2").arg(shown(a), shown(b))};
    QStringList lines;
    for (int i = 0; i < a->Count; ++i)
        lines += SlotDiff(QStringLiteral("super rod entry %1").arg(i + 1), a->Slots[i], b->Slots[i],
                          names);
    return lines;
}

} // namespace corvessa
