/*
 * Installs an application-wide event filter that acts when any top-level dialog or modal window is
 * shown. It records that window's text, keeping only the first, and schedules it to close, so a
 * benchmarked window never blocks on it. Check then turns the first recorded text into a
 * BenchFailure.
 */
#include "dialog_guard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {

// What a dialog says: a message box's text, or the title and labels of any other.
QString DialogText(const QWidget& dialog) {
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        QString text = box->text();
        // The informative text is appended after a space only when there is one.
        if (!box->informativeText().isEmpty())
            text += QLatin1Char(' ') + box->informativeText();
        return text;
    }
    // For other dialogs the window title leads, followed by each non-empty label, all joined by ":
    // ". For example the result could be "Open: File not found".
    QStringList parts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            parts << label->text();
    }
    return parts.join(QStringLiteral(": "));
}

} // namespace

DialogGuard::DialogGuard() {
    QCoreApplication::instance()->installEventFilter(this);
}

void DialogGuard::Check() const {
    if (!First.isEmpty())
        throw BenchFailure(QStringLiteral("the window showed a dialog: \"%1\"").arg(First));
}

bool DialogGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    auto* dialog = qobject_cast<QDialog*>(widget);
    // Only top-level windows count, and among them only QDialogs or other modal widgets.
    if (!widget->isWindow() || (!dialog && !widget->isModal()))
        return QObject::eventFilter(watched, event);
    const QString text = DialogText(*widget);
    // Only the first dialog's text is kept, and one with no text is still marked as seen.
    if (First.isEmpty())
        First = text.isEmpty() ? QStringLiteral("(no text)") : text;
    // Closed from its own event loop, once its exec() runs.
    QTimer::singleShot(0, widget, [widget, dialog] {
        if (dialog)
            dialog->reject();
        else
            widget->close();
    });
    // The show event itself goes on unchanged; the guard only watches it.
    return QObject::eventFilter(watched, event);
}
