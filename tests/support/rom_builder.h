#pragma once

#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "tables/encounter_block.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string_view>
#include <vector>

// Builds small ROM images for tests: zeros, a title letter, pointers and the blocks that matter.
// For 'R', 'B' and 'Y' the image is laid out as the US cartridge of that game: its header, and
// its wild pointer table with every map pointing at the empty block after its end entry.
class RomBuilder {
  public:
    explicit RomBuilder(char titleLetter = 'R', qsizetype size = 0x10000) : Bytes(size, '\0') {
        if (size > corvessa::TitleLetterOffset)
            Bytes[corvessa::TitleLetterOffset] = titleLetter;
        const bool yellow = titleLetter == 'Y';
        const std::string_view title = titleLetter == 'R'   ? "POKEMON RED"
                                       : titleLetter == 'B' ? "POKEMON BLUE"
                                       : yellow             ? "POKEMON YELLOW"
                                                            : "";
        const qint32 table =
            yellow ? corvessa::PointerTable::YellowOffset : corvessa::PointerTable::RedBlueOffset;
        const int endMap = yellow ? 249 : 248;
        if (title.empty() || size < table + 2 * endMap + 4)
            return;
        Text(0x134, title).Put(0x147, yellow ? 0x1B : 0x13).Put(0x14A, 0x01);
        const qint32 emptyBlock = table + 2 * (endMap + 1);
        for (int map = 0; map < endMap; ++map)
            Pointer(quint8(map), emptyBlock, table);
        Put(table + 2 * endMap, 0xFF).Put(table + 2 * endMap + 1, 0xFF);
    }

    // Points map at data offset (0x8000 to 0x17FFF) through the table the game uses.
    RomBuilder& Pointer(quint8 map, qint32 dataOffset,
                        qint32 table = corvessa::PointerTable::RedBlueOffset) {
        const qint32 pointer = dataOffset - 0x8000;
        Put(table + 2 * map, quint8(pointer & 0xFF));
        Put(table + 2 * map + 1, quint8(pointer >> 8));
        return *this;
    }

    // A block at offset: the rate, then (level, species) pairs; missing slots stay zero.
    RomBuilder& Block(qint32 offset, quint8 rate,
                      const std::vector<corvessa::EncounterSlot>& slotList = {}) {
        Put(offset, rate);
        int i = 0;
        for (const corvessa::EncounterSlot& slot : slotList) {
            Put(offset + 1 + 2 * i, slot.Level);
            Put(offset + 2 + 2 * i, slot.Species);
            ++i;
        }
        return *this;
    }

    RomBuilder& Put(qint32 offset, quint8 value) {
        if (offset < Bytes.size())
            Bytes[offset] = char(value);
        return *this;
    }

    // Text bytes at offset, as a cartridge header holds its title.
    RomBuilder& Text(qint32 offset, std::string_view text) {
        for (char c : text)
            Put(offset++, quint8(c));
        return *this;
    }

    const QByteArray& Data() const { return Bytes; }

    corvessa::RomImage Image() const {
        corvessa::RomImage image;
        image.SetData(Bytes);
        return image;
    }

    bool WriteTo(const QString& fileName) const {
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
    }

  private:
    QByteArray Bytes;
};

// Ten slots, all with named species, for a full table.
inline std::vector<corvessa::EncounterSlot> FullSlots() {
    return {{3, 0x24}, {3, 0xA5}, {4, 0x24}, {4, 0xA5}, {2, 0x24},
            {5, 0x24}, {5, 0xA5}, {6, 0x05}, {7, 0x05}, {8, 0x54}};
}

inline QByteArray ReadFileBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFileBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A fixture ROM written into folder; its path.
inline QString WriteRom(const QTemporaryDir& folder, const QByteArray& bytes,
                        const QString& name = QStringLiteral("fixture.gb")) {
    const QString path = folder.filePath(name);
    if (!WriteFileBytes(path, bytes))
        qFatal("cannot write the fixture");
    return path;
}
inline QString WriteRom(const QTemporaryDir& folder, const RomBuilder& rom,
                        const QString& name = QStringLiteral("fixture.gb")) {
    return WriteRom(folder, rom.Data(), name);
}
