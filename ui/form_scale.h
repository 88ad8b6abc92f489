#pragma once

#include <QRect>

class QFont;
class QWidget;

// Main.ui places its controls in pixels, laid out for the default font at 9 points on a
// 96 DPI screen. A larger desktop font, or a denser screen, scales all of it alike.
class FormScale {
  public:
    // The height of font over that of its face at 9 points and 96 DPI: 1 at the design font.
    static FormScale ForFont(const QFont& font);
    explicit FormScale(double factor) : Factor(factor) {}

    double Value() const { return Factor; }
    // A length or a coordinate of the form, to the nearest pixel.
    int Length(int design) const;
    // Each edge is scaled, so that controls that touch in the form go on touching.
    QRect Rect(const QRect& design) const;
    // Rounded down: a text that fits its control at the design font still fits it.
    int FontPixels(int design) const;
    // Every control in window that the form places by hand: its place and size, its size
    // limits, and its font where that is set in pixels.
    void Apply(QWidget* window) const;

  private:
    double Factor;
};
