#include "list_frames.h"

#include <QAbstractItemView>

void KeepListFrames(QWidget* root) {
    for (QAbstractItemView* list : root->findChildren<QAbstractItemView*>()) {
        // A drop-down's list is in its pop-up, a window of its own.
        if (list->window() != root->window() || list->frameShape() != QFrame::StyledPanel)
            continue;
        const int width = list->frameWidth();
        list->setFrameShape(QFrame::Box);
        list->setFrameShadow(QFrame::Plain);
        list->setLineWidth(width);
        // A plain frame is drawn in the foreground role; the items' text is not.
        list->setForegroundRole(QPalette::Mid);
    }
}
