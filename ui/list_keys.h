#pragma once

class QEvent;
class QObject;

// The first Down in a list with no row selected selects its first row. Qt moves from the
// current row, which a list sets for itself when it takes the focus, and so skipped slot 0.
// True when event was that key for such a list, which has then taken it.
bool ListTakesFirstDown(QObject* watched, QEvent* event);
