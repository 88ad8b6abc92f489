#pragma once

#include "layout/image_layout.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace corvessa {

class SymbolFile;

// How TryDoWildEncounter decides, read from the image's code. A square is 2×2 tiles; the
// player's square is screen tiles (8,8) to (9,9), and the code tests tiles of it.
struct EncounterRules {
    int RateColumn = 1;  // the tile whose number picks the rate: 0 left, 1 right
    int RateRow = 1;     // 0 top, 1 bottom
    int TableColumn = 0; // the tile whose number picks the table
    int TableRow = 1;
    quint8 WaterTile = 0x14;      // the water rate's tile
    quint8 TableWaterTile = 0x14; // the tile that picks the water table
    int FirstIndoorMap = 0x25;    // from here on every square starts land encounters...
    int ForestTileset = 3;        // ...but for maps of this tileset

    bool OneTile() const { return RateColumn == TableColumn && RateRow == TableRow; }
};

// Where the tables that draw a map lie, found and checked as the wild tables are.
struct MapTables {
    TablePlace Headers;  // MapHeaderPointers: a pointer per map into its bank
    TablePlace Banks;    // MapHeaderBanks: a bank per map
    TablePlace Tilesets; // 12 bytes a tileset
    int MapCount = 0;    // the maps the header tables cover: those of the wild table
    QString Problem;     // why no map can be drawn; empty when the tables were found
    std::optional<EncounterRules> Rules;
    QString RulesProblem; // why the squares' kinds are not known; empty when they are

    bool Found() const { return Headers.Found() && Banks.Found() && Tilesets.Found(); }
};

// Finds the map header tables and the tileset table: the symbol file's labels, then the game's
// code, then the release's offsets; and the encounter rules from the code.
MapTables LocateMapTables(const QByteArray& image, const ImageLayout& layout,
                          const SymbolFile* symbols);

} // namespace corvessa
