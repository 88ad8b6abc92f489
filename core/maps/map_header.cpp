/*
 * Reads and checks one map's header through the bank and pointer tables held in MapTables. Both
 * public calls run the same Read: one returns its reason and the other throws it. Read stops at
 * the first check that fails and puts its reason in why, worded to follow the caller's "cannot be
 * drawn: ".
 */
#include "maps/map_header.h"

#include "core_error.h"
#include "maps/map_bytes.h"
#include "text/byte_text.h"

namespace corvessa {

namespace {

// The header, or why not.
std::optional<MapHeader> Read(const QByteArray& image, const MapTables& tables, int map,
                              QString& why) {
    if (!tables.Headers.Found() || !tables.Banks.Found()) {
        why = QStringLiteral("the image's map header tables were not found");
        return std::nullopt;
    }
    if (map < 0 || map >= tables.MapCount) {
        why = QStringLiteral("the image has no map %1: its tables end at map %2")
                  .arg(map)
                  .arg(tables.MapCount - 1);
        return std::nullopt;
    }
    // Banks holds one byte for each map and Headers one two-byte pointer, so map 12 reads its bank
    // at Banks + 12 and its pointer at Headers + 24.
    const qint32 bankAt = *tables.Banks.Offset + map;
    const qint32 pointerAt = *tables.Headers.Offset + 2 * map;
    if (bankAt >= image.size() || pointerAt + 1 >= image.size()) {
        why = QStringLiteral("its header's entry lies past the image's end");
        return std::nullopt;
    }
    MapHeader header;
    header.Bank = quint8(image[bankAt]);
    const int pointer = WordAt(image, pointerAt);
    const std::optional<qint32> at = BankedSpan(image, header.Bank, pointer, MapHeaderSize);
    // Bank 0 is refused even where BankedSpan finds a span.
    if (header.Bank < 1 || !at) {
        why = QStringLiteral("its header pointer %1 leads outside the image")
                  .arg(BankAddressText(header.Bank, pointer));
        return std::nullopt;
    }
    header.Offset = *at;
    header.Tileset = quint8(image[*at]);
    header.Height = quint8(image[*at + 1]);
    header.Width = quint8(image[*at + 2]);
    // The map and its three-block border must fit the buffer: 10×9 blocks take 16×15 = 240 of the
    // 1300.
    if (header.Height == 0 || header.Width == 0 ||
        (header.Height + 2 * MapBorderBlocks) * (header.Width + 2 * MapBorderBlocks) >
            MapBufferBlocks) {
        why = QStringLiteral("its header at %1 gives %2×%3 blocks, which the game's map buffer "
                             "does not hold")
                  .arg(OffsetText(*at))
                  .arg(header.Width)
                  .arg(header.Height);
        return std::nullopt;
    }
    const int blocks = WordAt(image, *at + 3);
    // The block data is Height × Width bytes, one for each block, and must lie whole in the
    // header's bank; the product is taken as qint64.
    const std::optional<qint32> blockData =
        BankedSpan(image, header.Bank, blocks, qint64(header.Height) * header.Width);
    if (!blockData) {
        why = QStringLiteral("its block data at %1 runs outside its bank")
                  .arg(BankAddressText(header.Bank, blocks));
        return std::nullopt;
    }
    header.Blocks = *blockData;
    return header;
}

} // namespace

std::optional<QString> MapHeaderProblem(const QByteArray& image, const MapTables& tables, int map) {
    return ReadProblem([&](QString& why) { return Read(image, tables, map, why); });
}

MapHeader ReadMapHeader(const QByteArray& image, const MapTables& tables, int map) {
    return ReadOrThrow([&](QString& why) { return Read(image, tables, map, why); });
}

} // namespace corvessa
