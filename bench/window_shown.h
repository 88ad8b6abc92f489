#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Sees the first paint of any window of the application, from the moment it is made, so
// that it can watch a window that does not exist yet.
class FirstPaint : public QObject {
  public:
    FirstPaint() { QCoreApplication::instance()->installEventFilter(this); }
    bool Painted() const { return Seen; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            Seen = true;
        return QObject::eventFilter(watched, event);
    }

  private:
    bool Seen = false;
};

// Runs the event loop until paint has seen a window painted, children and all (or five
// seconds went by).
inline bool WaitForPaint(const FirstPaint& paint) {
    QElapsedTimer limit;
    limit.start();
    while (!paint.Painted() && limit.elapsed() < 5000)
        QCoreApplication::processEvents();
    return paint.Painted();
}

// Shows widget and runs the event loop until it has painted.
inline bool ShowAndPaint(QWidget& widget) {
    const FirstPaint paint;
    widget.show();
    return WaitForPaint(paint);
}
