#pragma once

#include "maps/map_picture.h"

#include <QAbstractScrollArea>
#include <QMainWindow>
#include <optional>
#include <vector>

class QAction;
class QLabel;

// The picture at a whole-number zoom, each game pixel painted as zoom × zoom, never blended;
// only the part on screen is tinted, as it is painted. It scrolls by its own scroll bars, so
// that a map of another size changes their ranges, not a child's geometry: a resized child
// relays out and repaints the whole window on every map switch.
class MapCanvas : public QAbstractScrollArea {
  public:
    explicit MapCanvas(QWidget* parent = nullptr);
    // picture stays the caller's while it is shown; none shows nothing.
    void Show(const corvessa::MapPicture* picture, std::vector<corvessa::SquareKind> tinted,
              int zoom);
    // Where the picture lies in the viewport, centred where it is smaller.
    QRect PictureRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    QSize ContentSize() const;
    void UpdateRanges();

    const corvessa::MapPicture* Picture = nullptr;
    std::vector<corvessa::SquareKind> Tinted;
    int Zoom = 1;
};

namespace corvessa {
class RomImage;
}

// View > Map: the shown map drawn from the image's own tiles, at a whole-number zoom, with the
// squares where the shown table's encounters start tinted.
class MapWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MapWindow(QWidget* parent = nullptr);

    // Which squares are tinted: those where the shown tab's encounters start.
    enum class Marks { None, Land, Water };

    // Draws map of image, or says why it cannot; map -1 shows nothing.
    void ShowMap(const corvessa::RomImage& image, int map);
    void ShowMarks(Marks marks);
    void SetZoom(int zoom);
    int Zoom() const { return ZoomFactor; }
    Marks ShownMarks() const { return Tints; }
    // The drawn picture; none where the map could not be drawn.
    const corvessa::MapPicture* Picture() const { return Shown ? &Drawn : nullptr; }
    // The image shown, at the zoom and with the tints.
    QImage ShownImage() const;
    // What the tooltip says at a point of the picture, in its pixels at the zoom.
    QString SquareText(QPoint at) const;
    // The scrolled canvas, and the line above it: why a map cannot be drawn, or none.
    MapCanvas* PictureCanvas() const { return Canvas; }
    QString Message() const;
    QAction* SavePictureAction() const { return SaveAction; }

    static constexpr int MaxZoom = 8;

  public slots:
    void SavePictureChosen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Redraw();

    QLabel* Said = nullptr;
    MapCanvas* Canvas = nullptr;
    QAction* SaveAction = nullptr;
    corvessa::MapPicture Drawn; // its buffers kept from map to map
    bool Shown = false;
    QString MapTitle;
    Marks Tints = Marks::Land;
    int ZoomFactor = 2;
};
