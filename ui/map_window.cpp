/*
 * Shows one map of the ROM image in a window of its own, scaled by a whole-number zoom, with
 * squares of chosen kinds tinted. MapWindow owns the drawn picture (Drawn) and the display state:
 * Shown, Tints and ZoomFactor. ShowMap, ShowMarks and SetZoom each change one part of that state
 * and call Redraw. Redraw hands a pointer to Drawn, the kinds to tint and the zoom to MapCanvas,
 * which sets its scroll ranges and, on each paint, tints and scales only the exposed part. An
 * event filter on the canvas viewport supplies square tooltips and Ctrl+wheel zoom.
 */
#include "map_window.h"

#include "core_error.h"
#include "map_image.h"
#include "maps/map_labels.h"
#include "rom/rom_image.h"
#include "rom/save_file.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

using corvessa::SquareKind;

namespace {

// Land tints three kinds, Water two, and None tints nothing. Callers build their calls by this
// count, handling only 2 and 3; any other count, the empty one included, draws with no tint.
std::vector<SquareKind> TintedKinds(MapWindow::Marks marks) {
    switch (marks) {
    case MapWindow::Marks::Land:
        return {SquareKind::Grass, SquareKind::Anywhere, SquareKind::Shore};
    case MapWindow::Marks::Water:
        return {SquareKind::Water, SquareKind::Shore};
    case MapWindow::Marks::None:
        break;
    }
    return {};
}

} // namespace

MapCanvas::MapCanvas(QWidget* parent) : QAbstractScrollArea(parent) {
    // Around the picture, the window's own colour, so that its white edges show where it ends.
    viewport()->setBackgroundRole(QPalette::Window);
    // Qt need not erase the viewport first, because paintEvent fills the area around the picture
    // itself and draws the picture over the rest.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapCanvas::Show(const corvessa::MapPicture* picture, std::vector<SquareKind> tinted,
                     int zoom) {
    // Only the pointer is stored. The MapPicture is read again on every paint, so it must stay
    // alive and unchanged for as long as it is shown.
    Picture = picture;
    Tinted = std::move(tinted);
    Zoom = zoom;
    UpdateRanges();
    viewport()->update();
}

QSize MapCanvas::ContentSize() const {
    // The picture's size in screen pixels. For example, a picture 160 wide and 144 high at zoom 2
    // is 320×288; with no picture the size is 0×0.
    return Picture ? QSize(Picture->Width, Picture->Height) * Zoom : QSize(0, 0);
}

void MapCanvas::UpdateRanges() {
    const QSize content = ContentSize();
    const QSize room = viewport()->size();
    // When the content fits, the range collapses to 0..0. For example, content 320 wide in a
    // viewport 300 wide gives a range of 0..20. One arrow step moves by a single zoomed square.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(corvessa::SquarePixels * Zoom);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(corvessa::SquarePixels * Zoom);
}

QRect MapCanvas::PictureRect() const {
    const QSize content = ContentSize();
    const QSize room = viewport()->size();
    // Each axis is handled on its own. A picture smaller than the viewport is centred: room 400
    // and content 320 give x = 40. A larger one is shifted left or up by the scroll value.
    const int x = content.width() < room.width() ? (room.width() - content.width()) / 2
                                                 : -horizontalScrollBar()->value();
    const int y = content.height() < room.height() ? (room.height() - content.height()) / 2
                                                   : -verticalScrollBar()->value();
    return QRect(QPoint(x, y), content);
}

void MapCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateRanges();
}

void MapCanvas::scrollContentsBy(int, int) {
    // The whole viewport is repainted instead of scrolling pixels, since PictureRect reads the
    // scroll values at paint time.
    viewport()->update();
}

void MapCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect placed = PictureRect();
    const QRect dirty = event->rect();
    // Around the picture, the viewport's own background.
    const QRegion around = QRegion(dirty).subtracted(placed);
    for (const QRect& rect : around)
        painter.fillRect(rect, viewport()->palette().brush(viewport()->backgroundRole()));
    // The part of the dirty area that falls on the picture, in zoomed picture coordinates measured
    // from its top-left corner.
    const QRect inside = dirty.intersected(placed).translated(-placed.topLeft());
    if (!Picture || inside.isEmpty())
        return;
    // The source rectangle is in game pixels. Integer division floors the start, and the +2 covers
    // partly exposed pixels at both edges. For example, at zoom 3 with x = 5 and width 4, the
    // source is x = 1 and width 3, which spans zoomed pixels 3 to 11 and so covers 5 to 8. The
    // next line clips this to the picture.
    const QRect source(inside.x() / Zoom, inside.y() / Zoom, inside.width() / Zoom + 2,
                       inside.height() / Zoom + 2);
    const QRect part = source.intersected(QRect(0, 0, Picture->Width, Picture->Height));
    if (part.isEmpty())
        return;
    QImage region;
    // The kinds are passed as a brace list, so each count gets its own call.
    switch (Tinted.size()) {
    case 2:
        region = corvessa::MarkedRegion(*Picture, {Tinted[0], Tinted[1]}, part);
        break;
    case 3:
        region = corvessa::MarkedRegion(*Picture, {Tinted[0], Tinted[1], Tinted[2]}, part);
        break;
    default:
        region = corvessa::MarkedRegion(*Picture, {}, part);
    }
    // Scaled without smoothing: each game pixel a square of whole pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The region is drawn at its own game-pixel offset, scaled by the zoom, so neighbouring parts
    // painted separately line up exactly.
    painter.drawImage(QRect(placed.topLeft() + part.topLeft() * Zoom, part.size() * Zoom), region);
}

MapWindow::MapWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("MapWindow"));
    setWindowTitle(QStringLiteral("Map \u2014 Corvessa"));
    Canvas = new MapCanvas;
    Canvas->setObjectName(QStringLiteral("MapPicture"));
    Canvas->setAccessibleName(QStringLiteral("Map picture"));
    Canvas->viewport()->setMouseTracking(true);
    // The filter sits on the viewport rather than the canvas, because the viewport is the widget
    // that receives the canvas's mouse, wheel and tooltip events.
    Canvas->viewport()->installEventFilter(this);
    Said = new QLabel;
    Said->setObjectName(QStringLiteral("MapMessage"));
    Said->setWordWrap(true);
    Said->setMargin(6);
    // The label stays hidden until ShowMap gives it text.
    Said->hide();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Said);
    layout->addWidget(Canvas, 1);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("MapFileMenu"));
    SaveAction = file->addAction(QStringLiteral("&Save Map Picture As..."));
    SaveAction->setObjectName(QStringLiteral("SaveMapPictureAction"));
    // Saving stays off until a map has been drawn, since ShowMap enables it only when Shown is
    // true.
    SaveAction->setEnabled(false);
    connect(SaveAction, &QAction::triggered, this, &MapWindow::SavePictureChosen);
    QAction* close = file->addAction(QStringLiteral("&Close"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* zoomIn = view->addAction(QStringLiteral("Zoom &In"));
    zoomIn->setObjectName(QStringLiteral("ZoomInAction"));
    zoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // SetZoom clamps the zoom, so pressing zoom in or out past a limit does nothing.
    connect(zoomIn, &QAction::triggered, this, [this] { SetZoom(ZoomFactor + 1); });
    QAction* zoomOut = view->addAction(QStringLiteral("Zoom &Out"));
    zoomOut->setObjectName(QStringLiteral("ZoomOutAction"));
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut, &QAction::triggered, this, [this] { SetZoom(ZoomFactor - 1); });
    // statusBar() creates the bar now, so the window's layout already includes it before the first
    // message arrives.
    statusBar();
    resize(560, 480);
}

void MapWindow::ShowMap(const corvessa::RomImage& image, int map) {
    // Shown is cleared first. If DrawMap throws, Picture() then returns null and the canvas shows
    // nothing, not the previous map.
    Shown = false;
    Said->clear();
    if (map < 0) {
        MapTitle.clear();
        Said->setText(QStringLiteral("No map is shown."));
    } else {
        MapTitle = QStringLiteral("Map %1").arg(corvessa::MapLabel(image, map));
        try {
            corvessa::DrawMap(image, map, Drawn);
            Shown = true;
        } catch (const corvessa::CoreError& error) {
            // Said in the window, not in a box: each pick in the drop-down would raise one.
            Said->setText(QStringLiteral("%1 cannot be drawn: %2.").arg(MapTitle, error.message()));
        }
    }
    setWindowTitle(MapTitle.isEmpty() ? QStringLiteral("Map \u2014 Corvessa")
                                      : QStringLiteral("%1 \u2014 Corvessa").arg(MapTitle));
    SaveAction->setEnabled(Shown);
    if (Shown && !Drawn.KindsProblem.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("Where encounters start is not known: %1").arg(Drawn.KindsProblem));
    else if (Shown)
        statusBar()->showMessage(QStringLiteral("%1×%2 blocks, tileset %3")
                                     .arg(Drawn.WidthBlocks)
                                     .arg(Drawn.HeightBlocks)
                                     .arg(Drawn.Tileset));
    else
        statusBar()->clearMessage();
    // The message line takes space only when there is something to say.
    Said->setVisible(!Said->text().isEmpty());
    Redraw();
}

void MapWindow::ShowMarks(Marks marks) {
    // The same marks return early, so a tab change that keeps the tints causes no repaint.
    if (marks == Tints)
        return;
    Tints = marks;
    Redraw();
}

void MapWindow::SetZoom(int zoom) {
    // The zoom is kept within 1..MaxZoom. A request for 9 becomes 8, and if 8 is already shown
    // nothing is redrawn.
    zoom = std::clamp(zoom, 1, MaxZoom);
    if (zoom == ZoomFactor)
        return;
    ZoomFactor = zoom;
    Redraw();
}

// The whole picture at the current zoom and tints, built at once rather than in parts as the
// canvas paints it. It is a null QImage when no map is drawn.
QImage MapWindow::ShownImage() const {
    if (!Shown)
        return QImage();
    const std::vector<SquareKind> kinds = TintedKinds(Tints);
    switch (kinds.size()) {
    case 2:
        return corvessa::MarkedImage(Drawn, {kinds[0], kinds[1]}, ZoomFactor);
    case 3:
        return corvessa::MarkedImage(Drawn, {kinds[0], kinds[1], kinds[2]}, ZoomFactor);
    default:
        return corvessa::MarkedImage(Drawn, {}, ZoomFactor);
    }
}

QString MapWindow::Message() const {
    return Said->text();
}

void MapWindow::Redraw() {
    Canvas->Show(Picture(), TintedKinds(Tints), ZoomFactor);
}

// The point is in zoomed picture pixels from the picture's top-left corner. For example, with
// squares of 32 screen pixels, the point (70, 40) is square 2, 1. Points outside the picture give
// empty text.
QString MapWindow::SquareText(QPoint at) const {
    if (!Shown)
        return QString();
    const QPoint p = at;
    const int square = corvessa::SquarePixels * ZoomFactor;
    if (p.x() < 0 || p.y() < 0 || p.x() >= Drawn.Width * ZoomFactor ||
        p.y() >= Drawn.Height * ZoomFactor)
        return QString();
    const int column = p.x() / square;
    const int row = p.y() / square;
    const QString kind = Drawn.Squares.empty()
                             ? QStringLiteral("not known")
                             : corvessa::SquareKindName(Drawn.KindAt(column, row));
    return QStringLiteral("%1: square %2, %3").arg(kind).arg(column).arg(row);
}

bool MapWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Canvas->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Subtracting the picture's corner turns a viewport position into picture pixels, whether
        // the picture is centred or scrolled. The event is consumed either way, and empty text
        // hides any earlier tooltip.
        const QString text = SquareText(help->pos() - Canvas->PictureRect().topLeft());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, Canvas->viewport());
        return true;
    }
    if (watched == Canvas->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // With Ctrl held, each wheel event zooms by one step whatever the size of its delta, and
        // it is consumed so the view does not also scroll. Without Ctrl, the event passes on and
        // scrolls the canvas.
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y();
            if (steps != 0)
                SetZoom(ZoomFactor + (steps > 0 ? 1 : -1));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MapWindow::SavePictureChosen() {
    if (!Shown)
        return;
    const auto dialog = std::make_unique<QFileDialog>(this, QStringLiteral("Save Map Picture As"));
    dialog->setObjectName(QStringLiteral("SaveMapPictureDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG pictures (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    // A cancelled dialog, or one that selected no file, saves nothing.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString fileName = dialog->selectedFiles().first();
    try {
        // The picture render --mark writes: every kind tinted, a pixel for each game pixel.
        corvessa::SaveFileAtomically(fileName, corvessa::PngBytes(corvessa::MarkedImage(Drawn)));
    } catch (const corvessa::CoreError& error) {
        // The error box names the file, so the user can tell which path failed.
        QMessageBox::critical(this, QStringLiteral("Corvessa"),
                              QStringLiteral("%1\n%2").arg(fileName, error.message()));
    }
}
