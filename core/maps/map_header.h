#pragma once

#include "maps/map_tables.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace corvessa {

// The fixed part of a map header: tileset, height and width, blocks, texts, script, connections.
constexpr int MapHeaderSize = 10;
// The game's map buffer: the map and a border of three blocks all round.
constexpr int MapBufferBlocks = 1300;
constexpr int MapBorderBlocks = 3;

// A map's header, checked: its blocks lie in its bank.
struct MapHeader {
    int Bank = 0;
    qint32 Offset = 0; // of the header
    quint8 Tileset = 0;
    int Height = 0; // in blocks of 32×32 pixels
    int Width = 0;
    qint32 Blocks = 0; // file offset of Height × Width block numbers, row by row
};

// Why map's header does not hold, in words that follow "cannot be drawn: "; none when it does.
std::optional<QString> MapHeaderProblem(const QByteArray& image, const MapTables& tables, int map);
// Throws CoreError with that reason.
MapHeader ReadMapHeader(const QByteArray& image, const MapTables& tables, int map);

} // namespace corvessa
