#pragma once

#include "release.h"

#include <QtGlobal>

namespace corvessa {

constexpr int MapCount = 255;

// One 16-bit pointer per map, low byte first, at the offset its release gives.
struct PointerTable {
    static constexpr qint32 RedBlueOffset = 0xCEEB;
    static constexpr qint32 YellowOffset = 0xCB95;

    static qint32 EntryOffset(const Release& release, quint8 map) {
        return release.WildTable + 2 * map;
    }
};

} // namespace corvessa
