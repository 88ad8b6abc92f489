/*
 * Names each map from the Town Map's two tables: an outdoor map by its own entry in the external
 * table, an indoor map by the first range of the internal table whose bound exceeds its number.
 * TownMapHolds checks the tables entry by entry; TownMapNames then reads them taking the layout's
 * offsets as ones that hold. Names are decoded in the layout's name charset and cased by
 * WrittenName.
 */
#include "maps/town_map_names.h"

#include "layout/banks.h"
#include "layout/image_layout.h"
#include "species/charset.h"
#include "species/species_names.h"

#include <algorithm>
#include <optional>

namespace corvessa {

namespace {

constexpr int ExternalEntrySize = 3; // coordinates, name pointer
constexpr int InternalEntrySize = 4; // bound, coordinates, name pointer
// Bounds the range walk, so a table with no 0xFF bound is refused after 256 entries.
constexpr int MaxRanges = 256;
constexpr int LongestPlaceName = 32;
constexpr quint8 LastBound = 0xFF;

// The file offset of the name whose pointer lies at pointerAt, read in the tables' bank; none
// where it lies outside the image or does not end within its width.
std::optional<qint32> NameAt(const QByteArray& image, qint32 table, qint32 pointerAt) {
    if (pointerAt < 0 || pointerAt + 2 > image.size())
        return std::nullopt;
    // Low byte first. A pointer below BankSize is used as the file offset itself; one above it is
    // mapped through the bank that holds the table.
    const int pointer = quint8(image[pointerAt]) | quint8(image[pointerAt + 1]) << 8;
    const std::optional<qint32> name =
        pointer < BankSize ? std::optional<qint32>(pointer) : RomOffsetFor(BankOf(table), pointer);
    if (!name || *name >= image.size())
        return std::nullopt;
    // The search stops at the image's end, so a name near the end with no TextEnd fails instead of
    // reading past it.
    const qint32 end = std::min<qint32>(*name + LongestPlaceName, qint32(image.size()));
    for (qint32 at = *name; at < end; ++at) {
        if (quint8(image[at]) == TextEnd)
            return name;
    }
    return std::nullopt;
}

QString PlaceName(const QByteArray& image, qint32 name, Charset charset) {
    qint32 end = name;
    // The caller passes only offsets NameAt accepted, so this walk meets TextEnd within
    // LongestPlaceName bytes.
    while (quint8(image[end]) != TextEnd)
        ++end;
    return WrittenName(DecodeText(charset, QByteArrayView(image).sliced(name, end - name)),
                       charset);
}

} // namespace

bool TownMapHolds(const QByteArray& image, const TownMapTables& tables) {
    // FirstIndoor must lie below the 0xFF end bound, and both tables need a positive offset.
    if (tables.FirstIndoor < 1 || tables.FirstIndoor >= LastBound || tables.External <= 0 ||
        tables.Internal <= 0)
        return false;
    for (int map = 0; map < tables.FirstIndoor; ++map) {
        // The +1 skips the coordinates byte to reach the name pointer.
        if (!NameAt(image, tables.External, tables.External + ExternalEntrySize * map + 1))
            return false;
    }
    // A hack may add ranges out of order: the game takes the first whose bound lies past the
    // map, as the names do.
    for (int i = 0; i < MaxRanges; ++i) {
        const qint32 at = tables.Internal + InternalEntrySize * i;
        if (at >= image.size())
            return false;
        const int bound = quint8(image[at]);
        if (bound == LastBound)
            return i > 0;
        // Ranges cover only indoor maps, so a bound at or below FirstIndoor fails the whole table,
        // as does a bad name.
        if (bound <= tables.FirstIndoor || !NameAt(image, tables.Internal, at + 2))
            return false;
    }
    // 256 ranges without an end bound fail.
    return false;
}

std::vector<QString> TownMapNames(const QByteArray& image, const ImageLayout& layout) {
    if (!layout.ExternalMapEntries.Found() || !layout.InternalMapEntries.Found())
        return {};
    const qint32 external = *layout.ExternalMapEntries.Offset;
    const qint32 internal = *layout.InternalMapEntries.Offset;
    const Charset charset = NameCharset(layout);
    std::vector<QString> names;
    for (int map = 0; map < layout.MapCount; ++map) {
        if (map < layout.FirstIndoorMap) {
            const qint32 name = *NameAt(image, external, external + ExternalEntrySize * map + 1);
            names.push_back(PlaceName(image, name, charset));
            continue;
        }
        qint32 range = internal;
        // Stops at the first range whose bound is above map: with bounds 0x30 and 0x40, map 0x35
        // skips the first and takes the second.
        while (quint8(image[range]) != LastBound && map >= quint8(image[range]))
            range += InternalEntrySize;
        // A map at or past every bound gets only its number.
        if (quint8(image[range]) == LastBound) {
            names.push_back(QStringLiteral("Map %1").arg(map));
            continue;
        }
        const qint32 name = *NameAt(image, internal, range + 2);
        names.push_back(
            QStringLiteral("%1 (map %2)").arg(PlaceName(image, name, charset)).arg(map));
    }
    return names;
}

} // namespace corvessa
