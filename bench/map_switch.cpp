#include "bench_fixture.h"
#include "corvessa.h"
#include "dialog_guard.h"
#include "layout/pointer_table.h"
#include "measures.h"
#include "rom/rom_image.h"
#include "switch_timing.h"
#include "window_shown.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <array>

namespace {

constexpr int Rounds = 5;
constexpr std::array<const char*, 4> ListNames = {"LandSpeciesList", "LandLevelList",
                                                  "WaterSpeciesList", "WaterLevelList"};

// Four bare lists the size of the window's, side by side in a plain widget.
class BareLists : public QWidget {
  public:
    explicit BareLists(const TCorvessa& sizes) {
        int x = 0;
        for (const char* name : ListNames) {
            const QWidget* like = sizes.findChild<QWidget*>(QLatin1String(name));
            auto* list = new QListWidget(this);
            list->setGeometry(x, 0, like->width(), like->height());
            x += like->width();
            Lists[Count++] = list;
        }
    }
    void Show(const QList<QStringList>& rows) {
        for (int i = 0; i < Count; ++i) {
            Lists[i]->clear();
            Lists[i]->addItems(rows[i]);
        }
    }

  private:
    std::array<QListWidget*, 4> Lists{};
    int Count = 0;
};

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
