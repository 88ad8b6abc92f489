/*
 * Times MapState reading every map's encounter blocks against a hand memcpy of the same pointer
 * and block bytes. Each round runs both loops back to back over all maps, and each loop's time is
 * divided per map. The medians become one figure in nanoseconds, with no goal.
 */
#include "dialog_guard.h"
#include "layout/pointer_table.h"
#include "measures.h"
#include "rom/rom_image.h"
#include "tables/map_state.h"

#include <QElapsedTimer>
#include <array>
#include <cstring>

using namespace corvessa;

namespace {

constexpr int Rounds = 201;

// The bytes a map read needs, copied by hand: the pointer, then both blocks after it.
quint32 CopyMapBytes(const QByteArray& bytes, const ImageLayout& layout, int map) {
    std::array<quint8, 2> pointer{};
    // The table entry is a little-endian 16-bit pointer: bytes 0x00, 0x51 give 0x5100, which
    // DataOffset turns into an offset in the image.
    std::memcpy(pointer.data(), bytes.constData() + *layout.WildTable.Offset + 2 * map, 2);
    const qint32 off = layout.DataOffset(pointer[0] | pointer[1] << 8);
    std::array<quint8, 2 * MaxBlockSize> blocks{};
    std::memcpy(blocks.data(), bytes.constData() + off, blocks.size());
    // Adding two copied bytes into the volatile sink keeps the copies from being optimized away.
    return blocks[0] + blocks[MaxBlockSize];
}

} // namespace

Figure CoreScan(const Plan& plan, const QByteArray& image, const QString& game) {
    const int rounds = plan.Rounds(Rounds);
    RomImage rom;
    rom.SetData(image);
    // The baseline dereferences WildTable.Offset, so an unusable layout stops the measure first,
    // with the layout's refusal as the reason.
    if (!rom.Layout().Usable())
        throw BenchFailure(QStringLiteral("the benchmark's image has no wild table: ") +
                           rom.Layout().Refusal);
    MapState state;
    QList<double> ours;
    QList<double> baseline;
    QElapsedTimer timer;
    volatile quint32 sink = 0;
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        for (int map = 0; map < rom.MapCount(); ++map)
            state.ReadMapBlocks(rom, quint8(map));
        // Dividing by MapCount gives time per map. For example 50,000 ns over 250 maps is 200 ns.
        ours << double(timer.nsecsElapsed()) / rom.MapCount();
        timer.start();
        for (int map = 0; map < rom.MapCount(); ++map)
            sink = sink + CopyMapBytes(image, rom.Layout(), map);
        baseline << double(timer.nsecsElapsed()) / rom.MapCount();
    }
    return {
        QStringLiteral("core scan, %1 table, per map (median of %2 rounds)").arg(game).arg(rounds),
        Median(ours),
        "memcpy of the pointer and both blocks",
        Median(baseline),
        "ns",
        std::nullopt};
}
