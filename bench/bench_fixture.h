#pragma once

#include <QByteArray>
#include <QStringList>

// A 1 MiB image of the game with titleLetter ('R', 'B' or 'Y'), laid out as its US cartridge
// (the header, the pointer table and the loader that reads it), in which every map of the table
// has a land and a water table of ten named species.
QByteArray BenchImage(char titleLetter = 'R');
// Where BenchImage puts the wild pointer table, and the loader that reads it.
qint32 BenchWildTable(char titleLetter = 'R');
qint32 BenchLoader(char titleLetter = 'R');
// Where BenchImage puts the land table of map; its water table follows.
qint32 BenchLandTable(int map);
// The 40 rows a map of BenchImage shows: land species, land levels, water species, water levels.
QList<QStringList> BenchRows(const QByteArray& image, int map);
