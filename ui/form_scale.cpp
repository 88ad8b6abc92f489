#include "form_scale.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QList>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int DesignFontPixels = 12; // 9 points at 96 DPI

// The form gives a control its place when its parent lays out none of its own: the client
// area, a tab's page, a group box. Controls inside a compound control (a drop-down's text
// field, a list's viewport) and the pages of a tab control are placed by their owner.
bool PlacedByForm(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (widget->isWindow() || !parent || parent->layout())
        return false;
    const QMetaObject* kind = parent->metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject ||
           kind == &QGroupBox::staticMetaObject;
}

// Widgets that uic made, as against those Qt makes inside its compound controls.
bool NamedByForm(const QWidget* widget) {
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

QSize ScaledLimit(const FormScale& scale, const QSize& limit) {
    const auto one = [&scale](int length) {
        return length >= QWIDGETSIZE_MAX ? length : scale.Length(length);
    };
    return {one(limit.width()), one(limit.height())};
}

} // namespace

FormScale FormScale::ForFont(const QFont& font) {
    QFont design(font);
    design.setPixelSize(DesignFontPixels);
    return FormScale(double(QFontMetrics(font).height()) / QFontMetrics(design).height());
}

int FormScale::Length(int design) const {
    return int(std::lround(design * Factor));
}

QRect FormScale::Rect(const QRect& design) const {
    const int left = Length(design.left());
    const int top = Length(design.top());
    return {left, top, Length(design.left() + design.width()) - left,
            Length(design.top() + design.height()) - top};
}

int FormScale::FontPixels(int design) const {
    return std::max(1, int(std::floor(design * Factor + 1e-9)));
}

void FormScale::Apply(QWidget* window) const {
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // A font set in pixels is read before any is changed: a child may inherit its parent's.
    QList<std::pair<QWidget*, int>> pixelFonts;
    for (QWidget* widget : widgets) {
        if (widget->testAttribute(Qt::WA_SetFont) && widget->font().pixelSize() > 0)
            pixelFonts.append({widget, widget->font().pixelSize()});
    }
    for (const auto& [widget, pixels] : pixelFonts) {
        QFont font = widget->font();
        font.setPixelSize(FontPixels(pixels));
        widget->setFont(font);
    }
    for (QWidget* widget : widgets) {
        if (PlacedByForm(widget))
            widget->setGeometry(Rect(widget->geometry()));
        if (!NamedByForm(widget))
            continue;
        const QSize minimum = ScaledLimit(*this, widget->minimumSize());
        const QSize maximum = ScaledLimit(*this, widget->maximumSize());
        if (minimum != widget->minimumSize() || maximum != widget->maximumSize()) {
            // Growing, the maximum goes first, so that the minimum never passes it.
            if (Factor >= 1) {
                widget->setMaximumSize(maximum);
                widget->setMinimumSize(minimum);
            } else {
                widget->setMinimumSize(minimum);
                widget->setMaximumSize(maximum);
            }
        }
    }
}
