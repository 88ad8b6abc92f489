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
#include <QScrollArea>
#include <QStatusBar>
#include <QToolTip>
#include <QWheelEvent>
#include <memory>

using corvessa::SquareKind;

MapWindow::MapWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("MapWindow"));
    setWindowTitle(QStringLiteral("Map \u2014 Corvessa"));
    Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("MapScroll"));
    Scroll->setAlignment(Qt::AlignCenter);
    Canvas = new QLabel;
    Canvas->setObjectName(QStringLiteral("MapPicture"));
    Canvas->setAlignment(Qt::AlignCenter);
    Canvas->setMouseTracking(true);
    Canvas->installEventFilter(this);
    Scroll->setWidget(Canvas);
    Scroll->setWidgetResizable(true);
    Scroll->viewport()->installEventFilter(this);
    setCentralWidget(Scroll);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("MapFileMenu"));
    SaveAction = file->addAction(QStringLiteral("&Save Map Picture As..."));
    SaveAction->setObjectName(QStringLiteral("SaveMapPictureAction"));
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
    connect(zoomIn, &QAction::triggered, this, [this] { SetZoom(ZoomFactor + 1); });
    QAction* zoomOut = view->addAction(QStringLiteral("Zoom &Out"));
    zoomOut->setObjectName(QStringLiteral("ZoomOutAction"));
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut, &QAction::triggered, this, [this] { SetZoom(ZoomFactor - 1); });
    statusBar();
    resize(560, 480);
}

void MapWindow::ShowMap(const corvessa::RomImage& image, int map) {
    Drawn.reset();
    if (map < 0) {
        MapTitle.clear();
        Canvas->setText(QStringLiteral("No map is shown."));
    } else {
        MapTitle = QStringLiteral("Map %1").arg(corvessa::MapLabel(image, map));
        try {
            Drawn = corvessa::DrawMap(image, map);
        } catch (const corvessa::CoreError& error) {
            // Said in the window, not in a box: each pick in the drop-down would raise one.
            Canvas->setText(
                QStringLiteral("%1 cannot be drawn: %2.").arg(MapTitle, error.message()));
        }
    }
    setWindowTitle(MapTitle.isEmpty() ? QStringLiteral("Map \u2014 Corvessa")
                                      : QStringLiteral("%1 \u2014 Corvessa").arg(MapTitle));
    SaveAction->setEnabled(Drawn.has_value());
    if (Drawn && !Drawn->KindsProblem.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("Where encounters start is not known: %1").arg(Drawn->KindsProblem));
    else if (Drawn)
        statusBar()->showMessage(QStringLiteral("%1×%2 blocks, tileset %3")
                                     .arg(Drawn->WidthBlocks)
                                     .arg(Drawn->HeightBlocks)
                                     .arg(Drawn->Tileset));
    else
        statusBar()->clearMessage();
    Redraw();
}

void MapWindow::ShowMarks(Marks marks) {
    if (marks == Tints)
        return;
    Tints = marks;
    Redraw();
}

void MapWindow::SetZoom(int zoom) {
    zoom = std::clamp(zoom, 1, MaxZoom);
    if (zoom == ZoomFactor)
        return;
    ZoomFactor = zoom;
    Redraw();
}

QImage MapWindow::ShownImage() const {
    if (!Drawn)
        return QImage();
    switch (Tints) {
    case Marks::Land:
        return corvessa::MarkedImage(
            *Drawn, {SquareKind::Grass, SquareKind::Anywhere, SquareKind::Shore}, ZoomFactor);
    case Marks::Water:
        return corvessa::MarkedImage(*Drawn, {SquareKind::Water, SquareKind::Shore}, ZoomFactor);
    case Marks::None:
        break;
    }
    return corvessa::MarkedImage(*Drawn, {}, ZoomFactor);
}

void MapWindow::Redraw() {
    // Without a picture the label keeps the text that says why.
    if (!Drawn)
        return;
    Canvas->setPixmap(QPixmap::fromImage(ShownImage()));
}

QString MapWindow::SquareText(QPoint at) const {
    if (!Drawn || Canvas->pixmap().isNull())
        return QString();
    // The pixmap sits in the middle of the label when the label is the larger.
    const QSize shown = Canvas->pixmap().deviceIndependentSize().toSize();
    const QPoint origin((Canvas->width() - shown.width()) / 2,
                        (Canvas->height() - shown.height()) / 2);
    const QPoint p = at - QPoint(std::max(origin.x(), 0), std::max(origin.y(), 0));
    const int square = corvessa::SquarePixels * ZoomFactor;
    if (p.x() < 0 || p.y() < 0 || p.x() >= shown.width() || p.y() >= shown.height())
        return QString();
    const int column = p.x() / square;
    const int row = p.y() / square;
    const QString kind = Drawn->Squares.empty()
                             ? QStringLiteral("not known")
                             : corvessa::SquareKindName(Drawn->KindAt(column, row));
    return QStringLiteral("%1: square %2, %3").arg(kind).arg(column).arg(row);
}

bool MapWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Canvas && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = SquareText(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, Canvas);
        return true;
    }
    if (watched == Scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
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
    if (!Drawn)
        return;
    const auto dialog = std::make_unique<QFileDialog>(this, QStringLiteral("Save Map Picture As"));
    dialog->setObjectName(QStringLiteral("SaveMapPictureDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG pictures (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString fileName = dialog->selectedFiles().first();
    try {
        // The picture render --mark writes: every kind tinted, a pixel for each game pixel.
        corvessa::SaveFileAtomically(fileName, corvessa::PngBytes(corvessa::MarkedImage(*Drawn)));
    } catch (const corvessa::CoreError& error) {
        QMessageBox::critical(this, QStringLiteral("Corvessa"),
                              QStringLiteral("%1\n%2").arg(fileName, error.message()));
    }
}
