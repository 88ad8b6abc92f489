/*
 * Finds the line editor inside a field, editable drop-down or spin box, and lets it take the
 * window's Undo and Redo keys. A matching ShortcutOverride is accepted so the menu shortcut does
 * not fire, and the KeyPress that Qt then delivers runs the field's own undo or redo.
 */
#include "text_field_keys.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The editable text of a control: a field, an editable drop-down's or a spin editor's.
QLineEdit* TextField(QObject* control) {
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return field;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->findChild<QLineEdit*>();
    return nullptr;
}

} // namespace

bool TextFieldTakesKey(QObject* watched, QEvent* event, const QAction& undo, const QAction& redo) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    QLineEdit* field = TextField(watched);
    // Read-only fields and other controls leave the keys to the window's actions.
    if (!field || field->isReadOnly())
        return false;
    const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undoing = undo.shortcuts().contains(key);
    if (!undoing && !redo.shortcuts().contains(key))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Only accepted here; the undo itself waits for the KeyPress, so it runs once.
        event->accept(); // the field's key, not the menu's
        return true;
    }
    if (undoing)
        field->undo();
    else
        field->redo();
    return true;
}
