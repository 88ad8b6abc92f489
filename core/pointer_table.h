#pragma once

#include <QString>
#include <QtGlobal>

namespace corvessa {

constexpr int MapCount = 255;

// One 16-bit pointer per map, low byte first, at a fixed offset per game.
struct PointerTable {
    static constexpr qint32 RedBlueOffset = 0xCEEB;
    static constexpr qint32 YellowOffset = 0xCB95;

    static qint32 OffsetFor(const QString& gameName) {
        return gameName == QLatin1String("Yellow") ? YellowOffset : RedBlueOffset;
    }
    static qint32 EntryOffset(const QString& gameName, quint8 map) {
        return OffsetFor(gameName) + 2 * map;
    }
};

} // namespace corvessa
