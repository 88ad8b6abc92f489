#pragma once

#include "layout/release.h"

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace corvessa {

constexpr int MapCount = 255;

// One 16-bit pointer per map, low byte first, at the offset its release gives.
struct PointerTable {
    static constexpr qint32 RedBlueOffset = 0xCEEB;
    static constexpr qint32 YellowOffset = 0xCB95;
};

// The wild pointer table at offset holds: a first entry 0xFFFF at an index from 1 to 254, and
// every entry before it a pointer from 0x4000 to 0x7FFF. The map count, the end entry's index.
std::optional<int> WildTableHolds(const QByteArray& image, qint32 offset);

} // namespace corvessa
