#pragma once

class QAction;
class QEvent;
class QObject;

// Inside a text field, the keys of the window's Undo and Redo act on the field's text, as on
// any desktop, whichever of them the platform gives the field itself. True when event was
// one of those keys for a field, which has then taken it.
bool TextFieldTakesKey(QObject* watched, QEvent* event, const QAction& undo, const QAction& redo);
