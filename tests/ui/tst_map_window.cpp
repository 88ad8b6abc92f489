// View > Map through the real widgets: it follows the drop-down and the tab, zooms by whole
// numbers, names each square, and saves the picture render --mark writes.
#include "map_fixture.h"
#include "map_image.h"
#include "map_window.h"
#include "maps/map_picture.h"
#include "window_driver.h"

#include <QHelpEvent>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolTip>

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

    // The map window, shown over the route of the image with the route's tables.
    MapWindow* ShowTheRoute(TCorvessa& window) {
        window.show();
        window.OpenRomFile(WriteRom(Dir, Build(RedPlaces())));
        PickMap(window, Route);
        MapWindow* map = OpenMapWindow(window);
        return map && QTest::qWaitForWindowExposed(map) ? map : nullptr;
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
        MapWindow* map = ShowTheRoute(window);
        QVERIFY(map);
        map->SetZoom(1);
        QTest::keyClick(map, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(map->Zoom(), 2);
        QTest::keyClick(map, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(map, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(map->Zoom(), 1);
        auto* viewport = map->PictureCanvas()->viewport();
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
        MapCanvas* canvas = map->PictureCanvas();
        QCOMPARE(canvas->PictureRect().size(), shown.size());
        QCOMPARE(canvas->viewport()
                     ->grab(canvas->PictureRect())
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32),
                 shown.convertToFormat(QImage::Format_RGB32));
        const QPoint corner(0, 0);
        QCOMPARE(map->SquareText(corner + QPoint(2 * 16 * 2 + 3, 3)),
                 QStringLiteral("grass: square 2, 0"));
        QCOMPARE(map->SquareText(corner + QPoint(1 * 32 + 3, 2 * 32 + 3)),
                 QStringLiteral("shore: square 1, 2"));
        QCOMPARE(map->SquareText(corner + QPoint(-5, -5)), QString());
    }

    // A picture larger than the window scrolls: its scroll bars reach its edges, and what is
    // painted and named at a point of the window is the part scrolled to.
    void scrollsAPictureLargerThanTheWindow() {
        TCorvessa window;
        MapWindow* map = ShowTheRoute(window);
        QVERIFY(map);
        map->resize(300, 240);
        map->SetZoom(MapWindow::MaxZoom); // 96 × 64 game pixels: 768 × 512
        MapCanvas* canvas = map->PictureCanvas();
        QWidget* viewport = canvas->viewport();
        QTRY_VERIFY(canvas->verticalScrollBar()->maximum() > 0);
        QCOMPARE(canvas->horizontalScrollBar()->maximum(), 768 - viewport->width());
        QCOMPARE(canvas->verticalScrollBar()->maximum(), 512 - viewport->height());
        canvas->horizontalScrollBar()->setValue(canvas->horizontalScrollBar()->maximum());
        canvas->verticalScrollBar()->setValue(canvas->verticalScrollBar()->maximum());
        QCOMPARE(canvas->PictureRect().bottomRight(), viewport->rect().bottomRight());

        const QImage shown = map->ShownImage().convertToFormat(QImage::Format_RGB32);
        const QRect seen = viewport->rect();
        QCOMPARE(viewport->grab(seen).toImage().convertToFormat(QImage::Format_RGB32),
                 shown.copy(seen.translated(-canvas->PictureRect().topLeft())));
        // The bottom right square is square 5, 3 of the route; its tooltip, where it is shown.
        const QPoint point = viewport->rect().bottomRight() - QPoint(4, 4);
        QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), map->SquareText(point - canvas->PictureRect().topLeft()));
        QVERIFY(QToolTip::text().endsWith(QStringLiteral(": square 5, 3")));

        // Zoomed out again, the picture fits and sits in the middle, without scroll bars.
        map->SetZoom(1);
        QCOMPARE(canvas->verticalScrollBar()->maximum(), 0);
        const QRect placed = canvas->PictureRect();
        QVERIFY(viewport->rect().contains(placed));
        QVERIFY(qAbs(placed.left() - (viewport->width() - 1 - placed.right())) <= 1);
        QVERIFY(qAbs(placed.top() - (viewport->height() - 1 - placed.bottom())) <= 1);
        // Around it, the window's colour, so that the picture's white edges show.
        QCOMPARE(QColor(viewport->grab().toImage().pixel(0, 0)),
                 viewport->palette().color(QPalette::Window));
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
