#pragma once

#include "tables/rod_tables.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace corvessa {

class JsonText;
class SpeciesJson;
class SpeciesNameTable;

// The dump's "oldRod" and "goodRod", and a map's "superRod", species named by names.
void WriteOldRod(JsonText& json, const RodTables& rods, const SpeciesJson& names);
void WriteGoodRod(JsonText& json, const RodTables& rods, const SpeciesJson& names);
void WriteSuperRod(JsonText& json, const RodTables& rods, int map, const SpeciesJson& names);

// "Old Rod: not found (why)", a line for a rod the layout did not find.
QString NotFoundLine(const QString& rod, const RodTables& rods, RodKind kind);
// The text dump's lines: the game's Old and Good Rod, and a map's Super Rod list.
QString RodsText(const RodTables& rods, const SpeciesNameTable& names);
QString SuperRodText(const RomImage& image, const RodTables& rods, int map,
                     const SpeciesNameTable& names);
// The chances command's lines for the rods on map.
QString RodChancesText(const RodTables& rods, int map, const SpeciesNameTable& names);
// The names the diff shows each image's species by.
struct DiffNames {
    const SpeciesNameTable& Before;
    const SpeciesNameTable& After;
};
// The diff's lines for the game's rods, and for map's Super Rod list; empty when the same.
QStringList OldAndGoodRodDiff(const RodTables& before, const RodTables& after,
                              const DiffNames& names);
QStringList SuperRodDiff(const RodTables& before, const RodTables& after, int map,
                         const DiffNames& names);

} // namespace corvessa
