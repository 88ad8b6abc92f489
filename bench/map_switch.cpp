/*
 * Times the real window switching through every map of the image's table against bare lists
 * refilled with the same rows, and reports both medians in milliseconds. The window side covers
 * reading each map and painting it. The dialog guard is checked once the file is open and again
 * after every switch.
 */
#include "bare_lists.h"
#include "bench_fixture.h"
#include "corvessa.h"
#include "dialog_guard.h"
#include "layout/pointer_table.h"
#include "measures.h"
#include "rom/rom_image.h"
#include "switch_timing.h"
#include "window_shown.h"

#include <QComboBox>

namespace {

constexpr int Rounds = 5;

} // namespace

Figure MapSwitch(const Plan& plan, const QByteArray& image, const QString& romFile) {
    const DialogGuard guard;
    corvessa::RomImage rom;
    rom.SetData(image);
    const int maps = rom.MapCount();
    const int rounds = plan.Rounds(Rounds);
    TCorvessa window;
    ShowAndPaint(window);
    window.OpenRomFile(romFile);
    guard.Check();
    auto* mapList = window.findChild<QComboBox*>(QStringLiteral("MapCombo"));
    QList<QList<QStringList>> rows;
    // Every map's rows are built here, outside the timed loop, so the baseline's switches only
    // clear and refill lists.
    for (int map = 0; map < maps; ++map)
        rows << BenchRows(image, map);
    BareLists bare(window);
    ShowAndPaint(bare);
    const SwitchTimes times = MedianSwitches(
        rounds, maps,
        [&](int map) {
            mapList->setCurrentIndex(map); // as the user's pick leaves it, before activated
            window.MapPicked();
            guard.Check();
        },
        [&](int map) { bare.Show(rows[map]); });
    return {QStringLiteral("map switch (median of %1 × %2)").arg(rounds).arg(maps),
            times.Ours / 1e6,
            "four bare QListWidgets cleared and refilled",
            times.Baseline / 1e6,
            "ms",
            1.5};
}
