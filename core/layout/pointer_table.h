#pragma once

#include "layout/release.h"

#include <QtGlobal>

namespace corvessa {

class RomImage;

constexpr int MapCount = 255;

// One 16-bit pointer per map, low byte first, at the offset its release gives.
struct PointerTable {
    static constexpr qint32 RedBlueOffset = 0xCEEB;
    static constexpr qint32 YellowOffset = 0xCB95;

    static qint32 EntryOffset(const Release& release, quint8 map) {
        return release.WildTable + 2 * map;
    }
};

// The number of maps the image's wild pointer table holds: its first entry equal to 0xFFFF ends
// it, and that map and every later one have no tables; 0 where no table was found.
int TableEnd(const RomImage& image);

} // namespace corvessa
