#include "bench_fixture.h"
#include "corvessa.h"
#include "layout/pointer_table.h"
#include "measures.h"
#include "window_shown.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QWidget>
#include <array>

namespace {

constexpr int Rounds = 5;
constexpr std::array<const char*, 4> ListNames = {"LandPkmnBox1", "LandLvlBox1", "WaterPkmnBox1",
                                                  "WaterLvlBox1"};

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

// Runs change for every map, Rounds times, and gives the median time of one, painted.
template <typename Change> double MedianSwitch(Change change) {
    QList<double> samples;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        for (int map = 0; map < corvessa::MapCount; ++map) {
            timer.start();
            change(map);
            QCoreApplication::processEvents();
            samples << double(timer.nsecsElapsed());
        }
    }
    return Median(samples);
}

} // namespace

Figure MapSwitch(const QByteArray& image, const QString& romFile) {
    TCorvessa window;
    ShowAndPaint(window);
    window.OpenRomFile(romFile);
    auto* maps = window.findChild<QComboBox*>(QStringLiteral("MapCombo1"));
    const double ours = MedianSwitch([&](int map) {
        maps->setCurrentIndex(map); // as the user's pick leaves it, before activated
        window.MapCombo1Change();
    });

    QList<QList<QStringList>> rows;
    for (int map = 0; map < corvessa::MapCount; ++map)
        rows << BenchRows(image, map);
    BareLists bare(window);
    window.hide();
    ShowAndPaint(bare);
    const double baseline = MedianSwitch([&](int map) { bare.Show(rows[map]); });
    return {"map switch (median of 5 × 255)",
            ours / 1e6,
            "four bare QListWidgets cleared and refilled",
            baseline / 1e6,
            "ms",
            1.5};
}
