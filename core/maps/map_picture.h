#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace corvessa {

class RomImage;

// Where a square of 16×16 pixels lets encounters start, as TryDoWildEncounter decides.
enum class SquareKind : quint8 {
    None,
    Grass,    // its tested tile is the tileset's grass tile: land encounters
    Anywhere, // an indoor map: land encounters on every square
    Water,    // the water tile: water encounters
    Shore,    // the rate of one table, the species of the other
};

// "grass", "anywhere", "water", "shore" or "none".
QString SquareKindName(SquareKind kind);

// A map as the game shows it when it is entered: its blocks in its tileset's tiles, with the
// four shades of the default palette, before any animation.
struct MapPicture {
    int Width = 0; // pixels: 32 a block
    int Height = 0;
    std::vector<quint8> Shades; // row by row, 0 white to 3 black
    int WidthBlocks = 0;
    int HeightBlocks = 0;
    int Tileset = 0;
    // Each square's kind, row by row, 2 × 2 a block; empty where the image's code does not say
    // how encounters start, and KindsProblem says why.
    std::vector<SquareKind> Squares;
    QString KindsProblem;

    int SquareColumns() const { return 2 * WidthBlocks; }
    int SquareRows() const { return 2 * HeightBlocks; }
    SquareKind KindAt(int column, int row) const;
    int Count(SquareKind kind) const;
};

constexpr int BlockPixels = 32;
constexpr int SquarePixels = 16;

// Draws map of image from the image's own header, tileset, blockset and graphics. Throws
// CoreError, with why in words that follow "cannot be drawn: ", where one of them does not pass
// its checks. Without pixels, Shades stay empty: the checks and the squares' kinds alone.
MapPicture DrawMap(const RomImage& image, int map, bool pixels = true);
// The same into picture, whose buffers are kept for the next map: a window that draws map after
// map allocates nothing anew. On an error picture holds nothing of use.
void DrawMap(const RomImage& image, int map, MapPicture& picture, bool pixels = true);

} // namespace corvessa
