#pragma once

#include "tables/encounter_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvessa {

class RomImage;

// One table that holds a species, with every map that reads it.
struct SpeciesPlace {
    TableKind Kind = TableKind::Land;
    QList<int> Maps;      // ascending; none for the Old and Good Rod, which every map shares
    QStringList MapNames; // the image's name of each of them
    QList<int> Slots;     // the species' slots, ascending
    QList<int> Levels;    // the level of each of those slots
    int Chance = 0;       // the species' share of the table: Chance out of OutOf
    int OutOf = 256;

    bool OnAMap() const { return !Maps.isEmpty(); }

    friend bool operator==(const SpeciesPlace&, const SpeciesPlace&) = default;
};

// Every table of image that holds species (an index into the species table): the land and
// water tables of the maps before the pointer table's end and the Super Rod lists, each table
// once, ordered by their first map; then the Old and Good Rod.
std::vector<SpeciesPlace> FindSpeciesPlaces(const RomImage& image, int species);

// One line for a place: "Power Plant (83), land: slots 2, 3, levels 20, 24, 25%".
QString PlaceText(const SpeciesPlace& place);

} // namespace corvessa
