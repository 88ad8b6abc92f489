// View > Map under a real X server with a window manager, by real keys, clicks and the wheel:
// it opens beside the window, follows the drop-down and the tab, zooms and names a square.
#include "map_fixture.h"
#include "map_window.h"
#include "window_driver.h"

#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>

using namespace map_fixture;

namespace {

constexpr int Slow = 60000;

void XdoAndWait(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, Slow);
}

void MoveTo(const QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    XdoAndWait({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
}

void Click(const QWidget* widget, QPoint at) {
    MoveTo(widget, at);
    XdoAndWait({"click", "1"});
}

void Key(const QString& keys) {
    XdoAndWait({"key", keys});
}

} // namespace

class TestRealMap : public QObject {
    Q_OBJECT

  private slots:
    void mapWindowByRealInput() {
        QTemporaryDir dir;
        TCorvessa window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, Slow));
        window.OpenRomFile(WriteRom(dir, Build(RedPlaces())));

        // View > Map by its keys.
        Key("alt+v");
        Key("m");
        QTRY_VERIFY_WITH_TIMEOUT(window.MapView() && window.MapView()->isVisible(), Slow);
        MapWindow* map = window.MapView();
        QVERIFY(QTest::qWaitForWindowExposed(map, Slow));
        // The first map with a table shows as the image opens.
        QTRY_VERIFY_WITH_TIMEOUT(map->Picture(), Slow);
        // Beside the main window, not over it.
        QTRY_VERIFY_WITH_TIMEOUT(!map->frameGeometry().intersects(window.geometry()), Slow);

        // The drop-down, by keys in the main window.
        auto* maps = Control<QComboBox>(window, "MapCombo");
        // A click on it brings the main window forward, and opens its list.
        Click(maps, maps->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(maps->view()->isVisible(), Slow);
        Key("Escape");
        // From the first map, whichever the window opened on.
        Key("Home");
        QTRY_COMPARE_WITH_TIMEOUT(maps->currentIndex(), 0, Slow);
        XdoAndWait({"key", "--repeat", QString::number(Route), "Down"});
        QTRY_COMPARE_WITH_TIMEOUT(window.Document().ShownMap(), Route, Slow);
        QTRY_COMPARE_WITH_TIMEOUT(map->Picture() ? map->Picture()->WidthBlocks : 0, RouteWidth,
                                  Slow);

        // The tab, by a click on it.
        auto* tabs = Control<QTabWidget>(window, "TableTabs");
        QTabBar* bar = tabs->tabBar();
        const int water = tabs->indexOf(Control<QWidget>(window, "WaterTab"));
        Click(bar, bar->tabRect(water).center());
        QTRY_COMPARE_WITH_TIMEOUT(map->ShownMarks(), MapWindow::Marks::Water, Slow);

        // Zoom by Ctrl+plus and Ctrl+wheel in the map window.
        map->SetZoom(1);
        auto* viewport = map->PictureCanvas()->viewport();
        Click(viewport, QPoint(2, 2)); // brings the map window forward
        QTRY_VERIFY_WITH_TIMEOUT(map->isActiveWindow(), Slow);
        Key("ctrl+plus");
        QTRY_COMPARE_WITH_TIMEOUT(map->Zoom(), 2, Slow);
        MoveTo(viewport, viewport->rect().center());
        XdoAndWait({"keydown", "ctrl", "click", "4", "keyup", "ctrl"});
        QTRY_COMPARE_WITH_TIMEOUT(map->Zoom(), 3, Slow);

        // The tooltip over the grass of the route's second block.
        MoveTo(map->PictureCanvas()->viewport(),
               map->PictureCanvas()->PictureRect().topLeft() + QPoint(3 * 16 * 2 + 5, 5));
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("grass: square 2, 0"), Slow);
    }
};

QTEST_MAIN(TestRealMap)
#include "tst_real_map.moc"
