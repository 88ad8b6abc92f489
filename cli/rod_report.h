#pragma once

#include "rod_tables.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvessa {

// The dump's "oldRod" and "goodRod", and a map's "superRod".
QJsonObject OldRodJson(const RodTables& rods);
QJsonObject GoodRodJson(const RodTables& rods);
QJsonObject SuperRodJson(const RodTables& rods, int map);

// The text dump's lines: the game's Old and Good Rod, and a map's Super Rod list.
QString RodsText(const RodTables& rods);
QString SuperRodText(const RomImage& image, const RodTables& rods, int map);
// The chances command's lines for the rods on map.
QString RodChancesText(const RodTables& rods, int map);
// The diff's lines for the game's rods, and for map's Super Rod list; empty when the same.
QStringList OldAndGoodRodDiff(const RodTables& before, const RodTables& after);
QStringList SuperRodDiff(const RodTables& before, const RodTables& after, int map);

} // namespace corvessa
