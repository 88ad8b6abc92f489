/*
 * Used from an event filter: for an unmodified Down key in a non-empty list with nothing selected,
 * it makes row 0 current and reports the event as consumed. Every other event passes on.
 */
#include "list_keys.h"

#include <QKeyEvent>
#include <QListWidget>

bool ListTakesFirstDown(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* list = qobject_cast<QListWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!list || key->key() != Qt::Key_Down || key->modifiers() != Qt::NoModifier ||
        list->count() == 0 || !list->selectedItems().isEmpty())
        return false;
    list->setCurrentRow(0);
    return true;
}
