// The window at a fractional scale, as a desktop set to 150 % shows it: every list keeps its
// frame on all four sides, wherever the form places it.
#include "window_driver.h"

#include <QTabWidget>

namespace {

constexpr int Route1 = 12;

// Whether some line of device pixels along edge of the list, within two pixels of where its
// frame belongs, is all of the frame's colour, and not of the list's base or the page.
enum class Edge { Left, Right, Top, Bottom };

bool FrameDrawn(const QImage& shot, const QRect& list, Edge edge, int darkest) {
    const qreal ratio = shot.devicePixelRatio();
    const QRect device(
        QPoint(qRound(list.left() * ratio), qRound(list.top() * ratio)),
        QPoint(qRound((list.right() + 1) * ratio) - 1, qRound((list.bottom() + 1) * ratio) - 1));
    const bool vertical = edge == Edge::Left || edge == Edge::Right;
    const int along = vertical ? device.height() : device.width();
    for (int offset = -2; offset <= 2; ++offset) {
        bool whole = true;
        // Away from the corners, which the style may round.
        for (int t = 4; t < along - 4 && whole; ++t) {
            QPoint at;
            switch (edge) {
            case Edge::Left:
                at = QPoint(device.left() + offset, device.top() + t);
                break;
            case Edge::Right:
                at = QPoint(device.right() + offset, device.top() + t);
                break;
            case Edge::Top:
                at = QPoint(device.left() + t, device.top() + offset);
                break;
            case Edge::Bottom:
                at = QPoint(device.left() + t, device.bottom() + offset);
                break;
            }
            whole = QColor(shot.pixel(at)).lightness() <= darkest;
        }
        if (whole)
            return true;
    }
    return false;
}

} // namespace

class TestListFrames : public QObject {
    Q_OBJECT
  private slots:
    void everyListKeepsItsFrame();
};

void TestListFrames::everyListKeepsItsFrame() {
    Editor editor(RomBuilder('R')
                      .Pointer(Route1, 0xE400)
                      .Block(0xE400, 25, FullSlots())
                      .Block(0xE415, 5, FullSlots()));
    TCorvessa& window = editor.Window;
    QCOMPARE(window.devicePixelRatio(), 1.5);
    PickMap(window, Route1);
    auto* pages = Control<QTabWidget>(window, "TableTabs");
    int lists = 0;
    for (int page = 0; page < pages->count(); ++page) {
        if (!pages->isTabVisible(page))
            continue;
        pages->setCurrentIndex(page);
        const QImage shot = window.grab().toImage();
        for (QListWidget* list : pages->currentWidget()->findChildren<QListWidget*>()) {
            if (!list->isVisibleTo(&window))
                continue;
            ++lists;
            // Darker than halfway from the frame's colour to the list's base.
            const QPalette palette = list->palette();
            const int darkest = (palette.color(QPalette::Mid).lightness() +
                                 palette.color(QPalette::Base).lightness()) /
                                2;
            const QRect place(list->mapTo(&window, QPoint(0, 0)), list->size());
            for (Edge edge : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
                QVERIFY2(FrameDrawn(shot, place, edge, darkest),
                         qPrintable(list->objectName() + QString(" edge %1").arg(int(edge))));
        }
    }
    QVERIFY(lists >= 4); // the species and level lists of the land and water sheets
}

int main(int argc, char* argv[]) {
    // Set before the application starts, as a desktop sets it.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestListFrames test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_list_frames.moc"
