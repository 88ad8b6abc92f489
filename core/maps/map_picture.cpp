/*
 * Renders a map's blocks as 2-bit shades and sorts each 16×16 square by how encounters start
 * there. DrawMap reads the header and tileset, then walks the map block by block. It finds each
 * block and tile once through small caches, always records every tile number, and copies decoded
 * tiles into Shades when pixels are asked for. A second pass takes two tested tiles from each
 * square's 2×2 tiles and gives them to KindOf with the image's EncounterRules; without rules the
 * squares stay empty.
 */
#include "maps/map_picture.h"

#include "core_error.h"
#include "maps/map_bytes.h"
#include "maps/map_header.h"
#include "maps/tileset.h"
#include "rom/rom_image.h"

#include <algorithm>
#include <array>

namespace corvessa {

namespace {

constexpr int TilePixels = 8;
constexpr int BlockSide = 4; // tiles

// A tile's 16 bytes as 64 shades, row by row: two bytes a row, the low plane first, the
// leftmost pixel in bit 7.
void DecodeTile(const char* bytes, std::array<quint8, TilePixels * TilePixels>& shades) {
    // For example, low $81 and high $01 give shade 1 at x = 0, shade 3 at x = 7, and 0 between
    // them.
    for (int y = 0; y < TilePixels; ++y) {
        const quint8 low = quint8(bytes[2 * y]);
        const quint8 high = quint8(bytes[2 * y + 1]);
        for (int x = 0; x < TilePixels; ++x) {
            const int bit = 7 - x;
            shades[size_t(y * TilePixels + x)] =
                quint8(((low >> bit) & 1) | (((high >> bit) & 1) << 1));
        }
    }
}

// The kind of a square whose tested tiles are rate and table.
SquareKind KindOf(const EncounterRules& rules, quint8 rate, quint8 table, quint8 grass,
                  bool anywhere) {
    // The grass test comes first, so a rate tile equal to both grass and the water tile counts as
    // grass; a water table tile turns grass or anywhere into Shore.
    const bool waterTable = table == rules.TableWaterTile;
    if (rate == grass)
        return waterTable ? SquareKind::Shore : SquareKind::Grass;
    if (rate == rules.WaterTile)
        return waterTable ? SquareKind::Water : SquareKind::Shore;
    if (anywhere)
        return waterTable ? SquareKind::Shore : SquareKind::Anywhere;
    return SquareKind::None;
}

} // namespace

QString SquareKindName(SquareKind kind) {
    switch (kind) {
    case SquareKind::Grass:
        return QStringLiteral("grass");
    case SquareKind::Anywhere:
        return QStringLiteral("anywhere");
    case SquareKind::Water:
        return QStringLiteral("water");
    case SquareKind::Shore:
        return QStringLiteral("shore");
    case SquareKind::None:
        break;
    }
    return QStringLiteral("none");
}

// Out-of-range squares report None, as do all squares when no kinds were worked out.
SquareKind MapPicture::KindAt(int column, int row) const {
    if (Squares.empty() || column < 0 || row < 0 || column >= SquareColumns() ||
        row >= SquareRows())
        return SquareKind::None;
    return Squares[size_t(row * SquareColumns() + column)];
}

int MapPicture::Count(SquareKind kind) const {
    return int(std::count(Squares.begin(), Squares.end(), kind));
}

MapPicture DrawMap(const RomImage& image, int map, bool pixels) {
    MapPicture picture;
    DrawMap(image, map, picture, pixels);
    return picture;
}

void DrawMap(const RomImage& image, int map, MapPicture& picture, bool pixels) {
    const QByteArray& bytes = image.Data();
    const MapTables& tables = image.MapLayout();
    // A problem with the tables as a whole stops every map before its header is read.
    if (!tables.Problem.isEmpty())
        throw CoreError(tables.Problem);
    const MapHeader header = ReadMapHeader(bytes, tables, map);
    const Tileset tileset = ReadTileset(bytes, tables, header.Tileset);

    // clear and resize keep the vectors' capacity, so a reused picture reallocates only for a
    // larger map.
    picture.Squares.clear();
    picture.KindsProblem.clear();
    picture.WidthBlocks = header.Width;
    picture.HeightBlocks = header.Height;
    picture.Tileset = header.Tileset;
    picture.Width = header.Width * BlockPixels;
    picture.Height = header.Height * BlockPixels;
    // Every pixel is written below: the buffer is only sized.
    picture.Shades.resize(pixels ? size_t(picture.Width) * size_t(picture.Height) : 0);
    // Each block and tile is checked once, where a map first uses it.
    std::vector<qint32> blockAt(256, -1);
    // blockAt covers every value a block byte can take. In both caches, -1 marks a block or tile
    // not yet checked; any other value is the file offset found.
    std::vector<qint32> tileAt(TilesetTiles, -1);
    std::vector<std::array<quint8, TilePixels * TilePixels>> decoded(pixels ? TilesetTiles : 0);
    // Holds one tile number for each of the map's 4W × 4H tiles; it is kept even without pixels,
    // because the square pass needs it.
    std::vector<quint8> tileNumbers(size_t(picture.SquareColumns() * 2) *
                                    size_t(picture.SquareRows() * 2));
    const int tileColumns = header.Width * BlockSide;
    for (int by = 0; by < header.Height; ++by) {
        for (int bx = 0; bx < header.Width; ++bx) {
            const quint8 block = quint8(bytes[header.Blocks + by * header.Width + bx]);
            if (blockAt[block] < 0) {
                const std::optional<qint32> at = BankedSpan(
                    bytes, tileset.Bank, tileset.BlocksetAddress + block * BlockTiles, BlockTiles);
                if (!at)
                    throw CoreError(QStringLiteral("its block %1 lies outside tileset %2's bank")
                                        .arg(block)
                                        .arg(header.Tileset));
                blockAt[block] = *at;
            }
            for (int t = 0; t < BlockTiles; ++t) {
                const quint8 tile = quint8(bytes[blockAt[block] + t]);
                // Tiles run row by row inside a block: in block (1, 0), tile 5 lands at tile
                // column 5, row 1, so its pixels start at row 8, column 40.
                const int tx = bx * BlockSide + t % BlockSide;
                const int ty = by * BlockSide + t / BlockSide;
                tileNumbers[size_t(ty * tileColumns + tx)] = tile;
                // This check comes before tileAt and decoded are indexed, since both are sized
                // TilesetTiles.
                if (tile >= TilesetTiles)
                    throw CoreError(
                        QStringLiteral("its block %1 uses tile $%2, past the $60 tiles the game "
                                       "loads for a map")
                            .arg(block)
                            .arg(QString::number(tile, 16).toUpper()));
                if (tileAt[tile] < 0) {
                    const std::optional<qint32> at = BankedSpan(
                        bytes, tileset.Bank, tileset.GraphicsAddress + tile * TileBytes, TileBytes);
                    if (!at)
                        throw CoreError(QStringLiteral("its tile %1 lies outside tileset %2's bank")
                                            .arg(tile)
                                            .arg(header.Tileset));
                    tileAt[tile] = *at;
                    if (pixels)
                        DecodeTile(bytes.constData() + *at, decoded[tile]);
                }
                if (!pixels)
                    continue;
                // Each of the tile's 8 rows goes to its own line of Shades, one picture width
                // apart.
                quint8* row = picture.Shades.data() + size_t(ty * TilePixels) * picture.Width +
                              size_t(tx * TilePixels);
                for (int y = 0; y < TilePixels; ++y, row += picture.Width)
                    std::copy_n(decoded[tile].data() + y * TilePixels, TilePixels, row);
            }
        }
    }
    // The pixels are kept; only the square kinds are skipped, with the tables' reason.
    if (!tables.Rules) {
        picture.KindsProblem = tables.RulesProblem;
        return;
    }
    const EncounterRules& rules = *tables.Rules;
    // From FirstIndoorMap on, squares that are neither grass nor water count as Anywhere, unless
    // the tileset is ForestTileset.
    const bool anywhere = map >= rules.FirstIndoorMap && header.Tileset != rules.ForestTileset;
    picture.Squares.reserve(size_t(picture.SquareColumns()) * size_t(picture.SquareRows()));
    for (int sy = 0; sy < picture.SquareRows(); ++sy) {
        for (int sx = 0; sx < picture.SquareColumns(); ++sx) {
            // Picks a tile within this square's 2×2 tiles: for square (3, 2), column 1 and row 1
            // read index 5 × tileColumns + 7.
            const auto tileOf = [&](int column, int row) {
                return tileNumbers[size_t((2 * sy + row) * tileColumns + 2 * sx + column)];
            };
            picture.Squares.push_back(KindOf(rules, tileOf(rules.RateColumn, rules.RateRow),
                                             tileOf(rules.TableColumn, rules.TableRow),
                                             tileset.GrassTile, anywhere));
        }
    }
}

} // namespace corvessa
