#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Sees the first paint event of one widget.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget& widget) { widget.installEventFilter(this); }
    bool Painted() const { return Seen; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Seen = true;
        return QObject::eventFilter(watched, event);
    }

  private:
    bool Seen = false;
};

// Shows widget and runs the event loop until it has painted (or five seconds went by).
inline bool ShowAndPaint(QWidget& widget) {
    const FirstPaint paint(widget);
    widget.show();
    QElapsedTimer limit;
    limit.start();
    while (!paint.Painted() && limit.elapsed() < 5000)
        QCoreApplication::processEvents();
    return paint.Painted();
}
