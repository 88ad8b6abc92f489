#include "tables/species_places.h"

#include "maps/map_table.h"
#include "rom/rom_image.h"
#include "species/species_table.h"
#include "tables/image_tables.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace corvessa {

namespace {

// The place of code in table, as maps read it, or none when no entry holds it.
std::optional<SpeciesPlace> Match(const EncounterTable& table, TableKind kind,
                                  const std::vector<int>& maps, quint8 code) {
    SpeciesPlace place;
    place.Kind = kind;
    place.Maps = QList<int>(maps.begin(), maps.end());
    place.OutOf = table.OutOf;
    for (int i = 0; i < table.Slots; ++i) {
        if (table.Block.Slot(i).Species != code)
            continue;
        place.Slots << i;
        place.Levels << table.Block.Slot(i).Level;
    }
    if (place.Slots.isEmpty())
        return std::nullopt;
    for (const SpeciesChance& chance : SpeciesChances(table)) {
        if (chance.Species == code)
            place.Chance = chance.Chance;
    }
    return place;
}

// "slot 2" or "slots 2, 3"; first is what the first of numbers is called.
QString Numbers(const QString& one, const QString& many, const QList<int>& numbers, int first = 0) {
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n + first);
    return (numbers.size() == 1 ? one : many) + QLatin1Char(' ') + texts.join(QStringLiteral(", "));
}

} // namespace

std::vector<SpeciesPlace> FindSpeciesPlaces(const RomImage& image, int species) {
    const quint8 code = image.Species().Code(species);
    const ImageTables tables = ReadImageTables(image);
    std::vector<SpeciesPlace> places;
    std::vector<SpeciesPlace> everyMap;
    for (const EncounterTable& table : tables.Tables) {
        // A table that one map reads as land and another as water is a place of each kind.
        for (TableKind kind : {TableKind::Land, TableKind::Water, TableKind::SuperRod}) {
            const std::vector<int> maps = table.MapsReadingAs(kind);
            if (maps.empty())
                continue;
            if (std::optional<SpeciesPlace> place = Match(table, kind, maps, code))
                places.push_back(std::move(*place));
        }
        // The Old and Good Rod are the same on every map, so they come after the maps.
        if (table.Maps.empty()) {
            if (std::optional<SpeciesPlace> place = Match(table, table.Kind, {}, code))
                everyMap.push_back(std::move(*place));
        }
    }
    std::stable_sort(
        places.begin(), places.end(), [](const SpeciesPlace& a, const SpeciesPlace& b) {
            return std::pair(a.Maps.first(), a.Kind) < std::pair(b.Maps.first(), b.Kind);
        });
    places.insert(places.end(), everyMap.begin(), everyMap.end());
    for (SpeciesPlace& place : places) {
        for (int map : place.Maps)
            place.MapNames.append(image.MapName(map));
    }
    return places;
}

QString PlaceText(const SpeciesPlace& place) {
    QStringList maps;
    for (qsizetype i = 0; i < place.Maps.size(); ++i)
        maps << QStringLiteral("%1 (%2)").arg(place.MapNames.value(i)).arg(place.Maps[i]);
    const QString where =
        maps.isEmpty() ? QStringLiteral("Every map") : maps.join(QStringLiteral(", "));
    return QStringLiteral("%1, %2: %3, %4, %5%")
        .arg(where, KindName(place.Kind),
             // People count slots, and a rod's entries, from 1.
             IsRod(place.Kind)
                 ? Numbers(QStringLiteral("entry"), QStringLiteral("entries"), place.Slots, 1)
                 : Numbers(QStringLiteral("slot"), QStringLiteral("slots"), place.Slots, 1),
             Numbers(QStringLiteral("level"), QStringLiteral("levels"), place.Levels),
             QString::number(qRound(100.0 * place.Chance / place.OutOf)));
}

} // namespace corvessa
