#pragma once

#include <QByteArray>
#include <QStringList>

// A 1 MiB image of the game with titleLetter ('R', 'B' or 'Y') in which every map has a land
// and a water table of ten named species, through that game's pointer table.
QByteArray BenchImage(char titleLetter = 'R');
// Where BenchImage puts the land table of map; its water table follows.
qint32 BenchLandTable(int map);
// The 40 rows a map of BenchImage shows: land species, land levels, water species, water levels.
QList<QStringList> BenchRows(const QByteArray& image, int map);
