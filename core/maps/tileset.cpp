/*
 * Reads a tileset's 12-byte header from the image's tileset table and checks that its bank and its
 * blockset and graphics addresses lead inside the image. One reader serves both entry points:
 * TilesetProblem hands back its reason as text, and ReadTileset throws it as a CoreError.
 */
#include "maps/tileset.h"

#include "core_error.h"
#include "maps/map_bytes.h"
#include "text/byte_text.h"

namespace corvessa {

namespace {

std::optional<Tileset> Read(const QByteArray& image, const MapTables& tables, int id,
                            QString& why) {
    if (!tables.Tilesets.Found()) {
        why = QStringLiteral("the image's tileset table was not found");
        return std::nullopt;
    }
    // With id 3 and the table at T, the header starts at T + 36; the product is taken in qint64
    // before the range check, so a large id cannot wrap.
    const qint64 at = qint64(*tables.Tilesets.Offset) + qint64(id) * TilesetHeaderSize;
    if (id < 0 || id >= TilesetLimit || at + TilesetHeaderSize > image.size()) {
        why = QStringLiteral("its tileset %1 is not one the image holds").arg(id);
        return std::nullopt;
    }
    Tileset tileset;
    // Byte 0 is the bank, bytes 1-2 and 3-4 the two addresses, byte 10 the grass tile; the other
    // bytes of the header are not read here.
    tileset.Bank = quint8(image[qsizetype(at)]);
    tileset.BlocksetAddress = WordAt(image, qint32(at + 1));
    tileset.GraphicsAddress = WordAt(image, qint32(at + 3));
    tileset.GrassTile = quint8(image[qsizetype(at + 10)]);
    // The graphics need only the tiles a block uses: the game copies 60 tiles whatever the
    // sheet's size, and a sheet may end short of them at its bank's end.
    if (tileset.Bank < 1 || tileset.Bank >= BankCount(image) ||
        !BankedSpan(image, tileset.Bank, tileset.BlocksetAddress, BlockTiles) ||
        !BankedSpan(image, tileset.Bank, tileset.GraphicsAddress, TileBytes)) {
        // Bank 0 fails this check along with any bank the image does not reach.
        why = QStringLiteral("its tileset %1's header at %2 leads outside the image")
                  .arg(id)
                  .arg(OffsetText(at));
        return std::nullopt;
    }
    return tileset;
}

} // namespace

std::optional<QString> TilesetProblem(const QByteArray& image, const MapTables& tables, int id) {
    return ReadProblem([&](QString& why) { return Read(image, tables, id, why); });
}

Tileset ReadTileset(const QByteArray& image, const MapTables& tables, int id) {
    return ReadOrThrow([&](QString& why) { return Read(image, tables, id, why); });
}

} // namespace corvessa
