// View > Map through the real widgets: it follows the drop-down and the tab, zooms by whole
// numbers, names each square, and saves the picture render --mark writes.
#include "map_fixture.h"
#include "map_image.h"
#include "map_window.h"
#include "maps/map_picture.h"
#include "window_driver.h"

#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QTabWidget>

using namespace map_fixture;
using corvessa::SquareKind;

class TestMapWindow : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;

    MapWindow* OpenMapWindow(TCorvessa& window) {
        QAction* show = window.findChild<QAction*>(QStringLiteral("MapAction"));
        if (!show)
            return nullptr;
        show->trigger();
        return window.MapView();
    }

  private slots:
    void followsTheDropDownAndTheTab() {
        TCorvessa window;
        window.show();
        window.OpenRomFile(WriteRom(Dir, Build(RedPlaces())));
        MapWindow* map = OpenMapWindow(window);
        QVERIFY(map && map->isVisible());
        // The first map with a table shows as the image opens.
        QVERIFY2(map->Picture(), qPrintable(map->Message()));
        QVERIFY(map->SavePictureAction()->isEnabled());
        PickMap(window, 0);
        QVERIFY2(map->Picture(), qPrintable(map->Message()));
        QCOMPARE(map->Picture()->WidthBlocks, 1); // map 0: one plain block

        PickMap(window, Route);
        QCOMPARE(window.Document().ShownMap(), Route);
        QVERIFY(map->Picture());
        QCOMPARE(map->Picture()->Shades, corvessa::DrawMap(window.Document().Rom(), Route).Shades);
        QVERIFY(map->windowTitle().startsWith(QStringLiteral("Map 12 \"Route 1\"")));
        QVERIFY(map->SavePictureAction()->isEnabled());

        // The Land tab tints grass; the Water tab water.
        auto* tabs = Control<QTabWidget>(window, "TableTabs");
        tabs->setCurrentWidget(Control<QWidget>(window, "LandTab"));
        QCOMPARE(map->ShownMarks(), MapWindow::Marks::Land);
        const int zoom = map->Zoom();
        const auto pixel = [&](int x, int y) {
            return map->ShownImage().pixel(x * zoom, y * zoom);
        };
        QCOMPARE(pixel(33, 0), corvessa::MarkedImage(*map->Picture()).pixel(33, 0));
        QCOMPARE(pixel(64, 0), qRgb(85, 85, 85)); // water, untinted on land
        tabs->setCurrentWidget(Control<QWidget>(window, "WaterTab"));
        QCOMPARE(map->ShownMarks(), MapWindow::Marks::Water);
        QCOMPARE(pixel(64, 0), qRgb(42, 87, 170));
        QCOMPARE(pixel(33, 0), qRgb(85, 85, 85));

        // A map that cannot be drawn says why, and nothing can be saved.
        window.OpenRomFile(WriteRom(
            Dir,
            [] {
                RomBuilder rom = Build(RedPlaces());
                rom.Put(MapData + 0x20, 0x90); // the route's tileset
                return rom;
            }(),
            QStringLiteral("broken.gb")));
        PickMap(window, Route);
        QVERIFY(!map->Picture());
        QCOMPARE(map->Message(),
                 QStringLiteral("Map 12 \"Route 1\" cannot be drawn: its tileset 144 is not one "
                                "the image holds."));
        QVERIFY(!map->SavePictureAction()->isEnabled());
    }

    void zoomsByWholeNumbersAndNamesEachSquare() {
        TCorvessa window;
        window.show();
        window.OpenRomFile(WriteRom(Dir, Build(RedPlaces())));
        PickMap(window, Route);
        MapWindow* map = OpenMapWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(map));
        map->SetZoom(1);
        QTest::keyClick(map, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(map->Zoom(), 2);
        QTest::keyClick(map, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(map, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(map->Zoom(), 1);
        auto* viewport = map->findChild<QScrollArea*>(QStringLiteral("MapScroll"))->viewport();
        const QPoint inside = viewport->rect().center();
        QWheelEvent wheel(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QCOMPARE(map->Zoom(), 2);
        // Each game pixel is zoom × zoom pixels, never blended.
        const QImage shown = map->ShownImage();
        QCOMPARE(shown.size(), QSize(96 * 2, 64 * 2));
        QCOMPARE(shown.pixel(16, 0), shown.pixel(17, 1));

        // What the canvas paints is that picture, pixel for pixel.
        QWidget* canvas = map->PictureCanvas();
        QCOMPARE(canvas->size(), shown.size());
        QCOMPARE(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 shown.convertToFormat(QImage::Format_RGB32));
        const QPoint corner(0, 0);
        QCOMPARE(map->SquareText(corner + QPoint(2 * 16 * 2 + 3, 3)),
                 QStringLiteral("grass: square 2, 0"));
        QCOMPARE(map->SquareText(corner + QPoint(1 * 32 + 3, 2 * 32 + 3)),
                 QStringLiteral("shore: square 1, 2"));
        QCOMPARE(map->SquareText(corner + QPoint(-5, -5)), QString());
    }

    // What Save Map Picture As writes is what render --mark writes, pixel for pixel.
    void savesThePictureRenderWrites() {
        TCorvessa window;
        window.show();
        const QString rom = WriteRom(Dir, Build(RedPlaces()), QStringLiteral("save.gb"));
        window.OpenRomFile(rom);
        PickMap(window, Route);
        MapWindow* map = OpenMapWindow(window);
        const QString saved = Dir.filePath("saved.png");
        ModalAnswers answers;
        answers.Dialog(saved);
        map->SavePictureAction()->trigger();
        QCOMPARE(answers.Pending(), 0);
        const QString rendered = Dir.filePath("rendered.png");
        QCOMPARE(QProcess::execute(QStringLiteral(CORVESSA_CLI),
                                   {"render", rom, "12", "--mark", "-o", rendered}),
                 0);
        const QImage a(saved), b(rendered);
        QVERIFY(!a.isNull());
        QCOMPARE(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(TestMapWindow)
#include "tst_map_window.moc"
