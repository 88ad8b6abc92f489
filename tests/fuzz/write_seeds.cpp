// Writes the fuzzer's seed corpus into the folder given: small images that reach each
// path of the reader, from an empty file to blocks that run past the end.
#include "rod_fixture.h"
#include "rom_builder.h"

#include <QDir>
#include <cstdio>

using namespace corvessa;

namespace {

constexpr qint32 RedTable = PointerTable::RedBlueOffset;
constexpr qint32 YellowTable = PointerTable::YellowOffset;
constexpr qint32 RedTableEnd = RedTable + 2 * MapCount;

// Maps 0 to 4: land and water, land only, water only, neither, and map 4 sharing map 0's block.
RomBuilder EveryPresence(char letter, qint32 table, qsizetype size) {
    RomBuilder rom(letter, size);
    const qint32 data = RedTableEnd + 0x10;
    rom.Pointer(0, data, table).Block(data, 25, FullSlots()).Block(data + 21, 5, FullSlots());
    rom.Pointer(1, data + 42, table).Block(data + 42, 30, FullSlots());
    rom.Pointer(2, data + 63, table).Block(data + 64, 3, {{20, 0x25}, {25, 0x08}});
    rom.Pointer(3, data + 85, table);
    rom.Pointer(4, data, table);
    // An unknown species code and a level above 100 in map 1.
    rom.Put(data + 42 + 1, 150).Put(data + 42 + 2, 0x1F);
    return rom;
}

QByteArray Header() {
    RomBuilder rom('R', 0x150);
    const QByteArray title("POKEMON RED");
    for (int i = 0; i < title.size(); ++i)
        rom.Put(0x134 + i, quint8(title[i]));
    return rom.Data();
}

// Every pointer leads past the end: 0xFFFF gives 0x17FFF.
QByteArray PointersPastTheEnd() {
    RomBuilder rom('B', RedTableEnd);
    for (int map = 0; map < MapCount; ++map)
        rom.Pointer(quint8(map), 0x17FFF);
    return rom.Data();
}

// Blocks that run past the end of the image, and a water rate that would lie past it.
QByteArray BlocksAtTheEnd() {
    const qsizetype size = 0x18000;
    RomBuilder rom('R', size);
    rom.Pointer(0, size - 5).Block(size - 5, 25, {{3, 0x24}, {4, 0xA5}});
    rom.Pointer(1, size - 1);
    rom.Pointer(2, size - 10).Put(size - 9, 3);
    return rom.Data();
}

// Red's rod tables: a group behind several maps, counts 1 to 4.
QByteArray RedRods() {
    RomBuilder rom('R', 0xEA00);
    rods::PutRedBlueRods(rom);
    return rom.Data();
}

bool Write(const QDir& dir, const char* name, const QByteArray& bytes) {
    if (WriteFileBytes(dir.filePath(QString::fromLatin1(name)), bytes))
        return true;
    std::fprintf(stderr, "cannot write %s\n", name);
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    const qsizetype small = RedTableEnd + 0x80;
    const QByteArray cut = EveryPresence('R', RedTable, small).Data().left(RedTable + 9);
    const bool ok =
        Write(dir, "seed-empty", QByteArray()) && Write(dir, "seed-one-byte", QByteArray(1, 'R')) &&
        Write(dir, "seed-header", Header()) &&
        Write(dir, "seed-red-presence", EveryPresence('R', RedTable, small).Data()) &&
        Write(dir, "seed-yellow-presence", EveryPresence('Y', YellowTable, small).Data()) &&
        Write(dir, "seed-unknown-letter", EveryPresence('b', RedTable, small).Data()) &&
        Write(dir, "seed-pointer-table-cut", cut) &&
        Write(dir, "seed-pointers-past-the-end", PointersPastTheEnd()) &&
        Write(dir, "seed-blocks-at-the-end", BlocksAtTheEnd()) &&
        Write(dir, "seed-red-rods", RedRods());
    return ok ? 0 : 1;
}
