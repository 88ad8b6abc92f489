#include "corvessa.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// The first local file among the dropped urls that is named *.gb or *.gbc, or "".
QString DroppedRom(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString fileName = url.toLocalFile();
        const QString suffix = QFileInfo(fileName).suffix();
        if (suffix.compare(QLatin1String("gb"), Qt::CaseInsensitive) == 0 ||
            suffix.compare(QLatin1String("gbc"), Qt::CaseInsensitive) == 0)
            return fileName;
    }
    return {};
}

} // namespace

bool TCorvessa::TakeRomDrop(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString fileName = DroppedRom(drop->mimeData());
    // A move would let the file manager delete the file once it is dropped; while a dialog or
    // a box is open, its handler is not done with the image.
    if (fileName.isEmpty() || !(drop->possibleActions() & Qt::CopyAction) ||
        QApplication::activeModalWidget())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // After the drop has ended: the file manager is not kept waiting on the prompt.
        QMetaObject::invokeMethod(
            this, [this, fileName] { OpenDroppedFile(fileName); }, Qt::QueuedConnection);
    }
    return true;
}

void TCorvessa::OpenDroppedFile(const QString& fileName) {
    RunHandler([this, &fileName] {
        if (!SettleUnsavedChanges())
            return;
        OpenRomFile(fileName);
    });
}

void TCorvessa::dragEnterEvent(QDragEnterEvent* event) {
    TakeRomDrop(event);
}

void TCorvessa::dragMoveEvent(QDragMoveEvent* event) {
    TakeRomDrop(event);
}

void TCorvessa::dropEvent(QDropEvent* event) {
    TakeRomDrop(event);
}
