#pragma once

#include "maps/map_tables.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace corvessa {

// A tileset header: its bank, the blockset, the graphics, the collision list, three counter
// tiles, the grass tile and the animation kind.
constexpr int TilesetHeaderSize = 12;
// The tiles the game copies from the graphics into video memory for a map: 0 to 5F.
constexpr int TilesetTiles = 0x60;
constexpr int TileBytes = 16;
constexpr int BlockTiles = 16; // 4×4 tile numbers, row by row
// The game keeps bit 7 of the tileset number for itself.
constexpr int TilesetLimit = 0x80;

struct Tileset {
    int Bank = 0;
    int BlocksetAddress = 0; // in the window, 4000-7FFF
    int GraphicsAddress = 0;
    quint8 GrassTile = 0xFF; // FF where the tileset has none
};

// Why tileset id's header does not hold, in words that follow "cannot be drawn: "; none when
// it does.
std::optional<QString> TilesetProblem(const QByteArray& image, const MapTables& tables, int id);
// Throws CoreError with that reason.
Tileset ReadTileset(const QByteArray& image, const MapTables& tables, int id);

} // namespace corvessa
