/*
 * Finds where a species can be met in the wild and words each place as text. FindSpeciesPlaces
 * reads every map's land and water tables in ascending order, and TablesSeen matches each distinct
 * table once by offset and kind while collecting the maps that read it. Super Rod lists follow,
 * and all of these are sorted by first map and kind. Old and Good Rod places, which carry no maps,
 * are appended last.
 */
#include "species_places.h"

#include "map_state.h"
#include "map_table.h"
#include "pointer_table.h"
#include "rod_tables.h"
#include "species_table.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace corvessa {

namespace {

// A slot with its chance, counted out of the OutOf that Match receives.
struct Entry {
    EncounterSlot Slot;
    int Chance = 0;
};

// The place of code in a table of entries, or none when no entry holds it.
std::optional<SpeciesPlace> Match(PlaceKind kind, const std::vector<Entry>& entries, int outOf,
                                  quint8 code) {
    SpeciesPlace place;
    place.Kind = kind;
    place.OutOf = outOf;
    // Each matching slot adds its zero-based number, its level and its chance. If slots 0 and 1
    // hold the code with chances 51 and 51, Chance is 102, which PlaceText shows as 40% of 256.
    for (int i = 0; i < int(entries.size()); ++i) {
        if (entries[i].Slot.Species != code)
            continue;
        place.Slots << i;
        place.Levels << entries[i].Slot.Level;
        place.Chance += entries[i].Chance;
    }
    if (place.Slots.isEmpty())
        return std::nullopt;
    return place;
}

std::vector<Entry> BlockEntries(const EncounterBlock& block) {
    std::vector<Entry> entries;
    for (int i = 0; i < SlotCount; ++i)
        entries.push_back({block.Slot(i), SlotChances[i]});
    return entries;
}

std::vector<Entry> RodEntries(const RodList& list) {
    std::vector<Entry> entries;
    for (int i = 0; i < list.Count; ++i)
        entries.push_back({list.Slots[i], list.Chance(i)});
    return entries;
}

// A land or water table, found once however many maps read it.
struct TableSeen {
    qint32 Offset = 0;
    PlaceKind Kind = PlaceKind::Land;
    std::optional<SpeciesPlace> Place;
};

class TablesSeen {
  public:
    explicit TablesSeen(quint8 code) : Code(code) {}

    // A table is matched only the first time its offset and kind are seen. Its entry is kept even
    // without a match, so later maps reading it skip the work, and each map reading a matching
    // table is appended.
    void Add(int map, PlaceKind kind, qint32 offset, const EncounterBlock& block) {
        const auto same = [&](const TableSeen& t) { return t.Offset == offset && t.Kind == kind; };
        auto it = std::find_if(Tables.begin(), Tables.end(), same);
        if (it == Tables.end()) {
            Tables.push_back({offset, kind, Match(kind, BlockEntries(block), 256, Code)});
            // push_back may move the vector's elements, so the iterator is taken afresh.
            it = Tables.end() - 1;
        }
        if (it->Place)
            it->Place->Maps << map; // maps come in ascending order
    }

    void MoveInto(std::vector<SpeciesPlace>& places) {
        for (TableSeen& table : Tables) {
            if (table.Place)
                places.push_back(std::move(*table.Place));
        }
    }

  private:
    quint8 Code;
    std::vector<TableSeen> Tables;
};

void AddRodPlaces(const RodTables& rods, quint8 code, std::vector<SpeciesPlace>& places) {
    for (const RodList& list : rods.SuperRod) {
        if (std::optional<SpeciesPlace> place =
                Match(PlaceKind::SuperRod, RodEntries(list), list.OutOf(), code)) {
            place->Maps = list.Maps;
            // Sorted so the first map is the lowest, which the sort in FindSpeciesPlaces orders
            // by.
            std::sort(place->Maps.begin(), place->Maps.end());
            places.push_back(std::move(*place));
        }
    }
}

// The Old and Good Rod are the same on every map, so they come after the maps.
void AddEveryMapPlaces(const RodTables& rods, quint8 code, std::vector<SpeciesPlace>& places) {
    // The Old Rod is one slot out of 1, and each Good Rod slot counts 1 of GoodRodSlots. These
    // places leave Maps empty, so PlaceText shows "Every map".
    if (auto old = Match(PlaceKind::OldRod, {{rods.OldRod, 1}}, 1, code))
        places.push_back(std::move(*old));
    std::vector<Entry> good;
    for (const EncounterSlot& slot : rods.GoodRod)
        good.push_back({slot, 1});
    if (auto place = Match(PlaceKind::GoodRod, good, GoodRodSlots, code))
        places.push_back(std::move(*place));
}

QString KindText(PlaceKind kind) {
    switch (kind) {
    case PlaceKind::Land:
        return QStringLiteral("land");
    case PlaceKind::Water:
        return QStringLiteral("water");
    case PlaceKind::SuperRod:
        return QStringLiteral("Super Rod");
    case PlaceKind::OldRod:
        return QStringLiteral("Old Rod");
    case PlaceKind::GoodRod:
        return QStringLiteral("Good Rod");
    }
    return {};
}

// "slot 2" or "slots 2, 3".
QString Numbers(const QString& one, const QString& many, const QList<int>& numbers) {
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return (numbers.size() == 1 ? one : many) + QLatin1Char(' ') + texts.join(QStringLiteral(", "));
}

} // namespace

std::vector<SpeciesPlace> FindSpeciesPlaces(const RomImage& image, int species) {
    // The code searched for is the cartridges' code for this index, taken from SpeciesIds.
    const quint8 code = SpeciesIds[species];
    TablesSeen blocks(code);
    const int end = TableEnd(image);
    // Maps are walked in ascending order, which keeps each place's Maps sorted as Add appends
    // them.
    for (int map = 0; map < end; ++map) {
        MapState state;
        state.ReadMapBlocks(image, quint8(map));
        if (state.LandPresent())
            blocks.Add(map, PlaceKind::Land, state.LandCommitOffset(), state.LandData);
        if (state.WaterPresent())
            blocks.Add(map, PlaceKind::Water, state.WaterCommitOffset(), state.WaterData);
    }
    std::vector<SpeciesPlace> places;
    blocks.MoveInto(places);
    RodTables rods;
    rods.ReadRodTables(image);
    AddRodPlaces(rods, code, places);
    // Ties keep the order in which tables were first seen. This sort needs a first map, so the
    // map-less Old and Good Rod places are appended after it.
    std::stable_sort(
        places.begin(), places.end(), [](const SpeciesPlace& a, const SpeciesPlace& b) {
            return std::pair(a.Maps.first(), a.Kind) < std::pair(b.Maps.first(), b.Kind);
        });
    if (rods.Present())
        AddEveryMapPlaces(rods, code, places);
    return places;
}

QString PlaceText(const SpeciesPlace& place) {
    QStringList maps;
    for (int map : place.Maps)
        maps << QStringLiteral("%1 (%2)").arg(MapName(map)).arg(map);
    const QString where =
        maps.isEmpty() ? QStringLiteral("Every map") : maps.join(QStringLiteral(", "));
    // A place reads like "<map name> (12), land: slots 0, 1, levels 3, 4, 40%", with the
    // percentage of Chance over OutOf rounded to a whole number.
    return QStringLiteral("%1, %2: %3, %4, %5%")
        .arg(where, KindText(place.Kind),
             Numbers(QStringLiteral("slot"), QStringLiteral("slots"), place.Slots),
             Numbers(QStringLiteral("level"), QStringLiteral("levels"), place.Levels),
             QString::number(qRound(100.0 * place.Chance / place.OutOf)));
}

} // namespace corvessa
