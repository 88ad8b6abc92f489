#include "rod_report.h"

#include "cli_text.h"
#include "species_table.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>

namespace corvessa {

namespace {

QJsonValue NameOf(quint8 code) {
    const std::optional<int> index = FindSpeciesIndex(code);
    return index ? QJsonValue(SpeciesName(*index)) : QJsonValue(QJsonValue::Null);
}

QJsonObject SlotJson(EncounterSlot slot) {
    return {{"level", slot.Level}, {"species", slot.Species}, {"name", NameOf(slot.Species)}};
}

QString SlotText(EncounterSlot slot) {
    return QStringLiteral("level %1, %2").arg(slot.Level).arg(SpeciesLabel(slot.Species));
}

QString Percent(int chance, int outOf) {
    return QString::number(100.0 * chance / outOf, 'f', 1) + QLatin1Char('%');
}

QString MapsText(const QList<int>& maps) {
    QStringList labels;
    for (int map : maps)
        labels.append(MapLabel(map));
    return labels.join(QStringLiteral(", "));
}

QStringList SlotDiff(const QString& what, EncounterSlot before, EncounterSlot after) {
    if (before == after)
        return {};
    return {QStringLiteral("  %1: %2 -> %3").arg(what, SlotText(before), SlotText(after))};
}

} // namespace

std::vector<RodChance> RodChances(const RodList& list) {
    std::vector<RodChance> chances;
    for (int i = 0; i < list.Count; ++i) {
        const quint8 code = list.Slots[i].Species;
        auto found = std::find_if(chances.begin(), chances.end(),
                                  [code](const RodChance& e) { return e.Species == code; });
        if (found == chances.end())
            chances.push_back({code, list.Chance(i), list.OutOf()});
        else
            found->Chance += list.Chance(i);
    }
    std::stable_sort(chances.begin(), chances.end(),
                     [](const RodChance& a, const RodChance& b) { return a.Chance > b.Chance; });
    return chances;
}

QJsonObject OldRodJson(const RodTables& rods) {
    QJsonObject json = SlotJson(rods.OldRod);
    json.insert("present", rods.Present());
    json.insert("offset", rods.Offsets.OldRod);
    return json;
}

QJsonObject GoodRodJson(const RodTables& rods) {
    QJsonArray entries;
    if (rods.Present()) {
        for (EncounterSlot slot : rods.GoodRod)
            entries.append(SlotJson(slot));
    }
    return {{"present", rods.Present()}, {"offset", rods.Offsets.GoodRod}, {"slots", entries}};
}

QJsonObject SuperRodJson(const RodTables& rods, int map) {
    const RodList* list = rods.SuperRodFor(map);
    QJsonArray shared;
    QJsonArray entries;
    if (list) {
        for (int other : rods.SharedWith(map))
            shared.append(other);
        for (int i = 0; i < list->Count; ++i)
            entries.append(SlotJson(list->Slots[i]));
    }
    QJsonObject json{{"present", list != nullptr},
                     {"offset", list ? list->Offset : 0},
                     {"sharedWith", shared},
                     {"slots", entries}};
    if (list) {
        QJsonArray chances;
        for (const RodChance& entry : RodChances(*list))
            chances.append(QJsonObject{{"species", entry.Species},
                                       {"name", NameOf(entry.Species)},
                                       {"chance", entry.Chance},
                                       {"outOf", entry.OutOf}});
        json.insert("chances", chances);
    }
    return json;
}

QString RodsText(const RodTables& rods) {
    if (!rods.Present())
        return QStringLiteral("Old Rod: none\nGood Rod: none\n");
    return QStringLiteral("Old Rod at %1: %2\nGood Rod at %3: %4; %5\n")
        .arg(OffsetText(rods.Offsets.OldRod), SlotText(rods.OldRod),
             OffsetText(rods.Offsets.GoodRod), SlotText(rods.GoodRod[0]),
             SlotText(rods.GoodRod[1]));
}

QString SuperRodText(const RodTables& rods, int map) {
    const RodList* list = rods.SuperRodFor(map);
    if (!list)
        return QStringLiteral("  Super Rod: none\n");
    QString text = QStringLiteral("  Super Rod at %1:").arg(OffsetText(list->Offset));
    const QList<int> shared = rods.SharedWith(map);
    if (!shared.isEmpty())
        text += QStringLiteral(" also used by %1").arg(MapsText(shared));
    text += QLatin1Char('\n');
    for (int i = 0; i < list->Count; ++i)
        text += QStringLiteral("    entry %1: %2\n").arg(i).arg(SlotText(list->Slots[i]));
    return text;
}

QString RodChancesText(const RodTables& rods, int map) {
    if (!rods.Present())
        return QStringLiteral("Rods: none\n");
    const auto line = [](quint8 species, int chance, int outOf) {
        return QStringLiteral("  %1  %2/%3  %4\n")
            .arg(SpeciesLabel(species), -22)
            .arg(chance, 3)
            .arg(outOf)
            .arg(Percent(chance, outOf), 6);
    };
    QString text = QStringLiteral("Old Rod:\n") + line(rods.OldRod.Species, 1, 1);
    text += QStringLiteral("Good Rod:\n");
    if (rods.GoodRod[0].Species == rods.GoodRod[1].Species)
        text += line(rods.GoodRod[0].Species, 2, 2);
    else
        text += line(rods.GoodRod[0].Species, 1, 2) + line(rods.GoodRod[1].Species, 1, 2);
    const RodList* list = rods.SuperRodFor(map);
    if (!list)
        return text + QStringLiteral("Super Rod: none\n");
    text += QStringLiteral("Super Rod:\n");
    for (const RodChance& entry : RodChances(*list))
        text += line(entry.Species, entry.Chance, entry.OutOf);
    return text;
}

QStringList OldAndGoodRodDiff(const RodTables& before, const RodTables& after) {
    const auto shown = [](const RodTables& rods) {
        return rods.Present() ? QStringLiteral("present") : QStringLiteral("none");
    };
    QStringList lines;
    if (before.Present() != after.Present())
        lines.append(QStringLiteral("  rod tables: %1 -> %2").arg(shown(before), shown(after)));
    else
        lines += SlotDiff(QStringLiteral("old rod"), before.OldRod, after.OldRod);
    for (int i = 0; i < GoodRodSlots && before.Present() == after.Present(); ++i)
        lines += SlotDiff(QStringLiteral("good rod entry %1").arg(i), before.GoodRod[i],
                          after.GoodRod[i]);
    if (!lines.isEmpty())
        lines.prepend(QStringLiteral("Rods"));
    return lines;
}

QStringList SuperRodDiff(const RodTables& before, const RodTables& after, int map) {
    const RodList* a = before.SuperRodFor(map);
    const RodList* b = after.SuperRodFor(map);
    const auto shown = [](const RodList* list) {
        return list ? QStringLiteral("%1 entries").arg(list->Count) : QStringLiteral("none");
    };
    if (!a && !b)
        return {};
    if (!a || !b || a->Count != b->Count)
        return {QStringLiteral("  super rod: %1 -> %2").arg(shown(a), shown(b))};
    QStringList lines;
    for (int i = 0; i < a->Count; ++i)
        lines += SlotDiff(QStringLiteral("super rod entry %1").arg(i), a->Slots[i], b->Slots[i]);
    return lines;
}

} // namespace corvessa
