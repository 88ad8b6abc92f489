/*
 * Counts the entries before the first 0xFFFF in the wild pointer table, or gives MapCount where
 * there is none; an entry that cannot be read in full is passed over.
 */
#include "pointer_table.h"

#include "rom_image.h"

#include <array>

namespace corvessa {

namespace {

constexpr quint16 EndMarker = 0xFFFF;

} // namespace

int TableEnd(const RomImage& image) {
    for (int m = 0; m < MapCount; ++m) {
        std::array<quint8, 2> entry{};
        const qint32 at = PointerTable::EntryOffset(image.Layout(), quint8(m));
        if (image.ReadAt(at, 2, entry.data()) == 2 && (entry[0] | entry[1] << 8) == EndMarker)
            return m;
    }
    return MapCount;
}

} // namespace corvessa
