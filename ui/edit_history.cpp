#include "corvessa.h"

#include "ui_Main.h"

#include <QMenu>
#include <QSignalBlocker>

void TCorvessa::AddUndoCommands() {
    // The stack's own entries, with its texts ("Undo Replace ...") and enabled states; their
    // handlers first show the step's map.
    const QUndoStack& history = Doc.Steps();
    UndoAction = history.createUndoAction(this, tr("&Undo"));
    RedoAction = history.createRedoAction(this, tr("&Redo"));
    disconnect(UndoAction, &QAction::triggered, &history, nullptr);
    disconnect(RedoAction, &QAction::triggered, &history, nullptr);
    UndoAction->setObjectName(QStringLiteral("UndoAction"));
    RedoAction->setObjectName(QStringLiteral("RedoAction"));
    UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    QMenu* edit = EditMenu();
    QAction* first = edit->actions().value(0);
    edit->insertActions(first, {UndoAction, RedoAction});
    edit->insertSeparator(first);
    connect(UndoAction, &QAction::triggered, this, &TCorvessa::UndoChosen);
    connect(RedoAction, &QAction::triggered, this, &TCorvessa::RedoChosen);
}

void TCorvessa::UndoChosen() {
    RunHandler([this] {
        if (!Doc.Steps().canUndo())
            return;
        ShowMapOf(Doc.UndoMap());
        Doc.Undo();
    });
}

void TCorvessa::RedoChosen() {
    RunHandler([this] {
        if (!Doc.Steps().canRedo())
            return;
        ShowMapOf(Doc.RedoMap());
        Doc.Redo();
    });
}

void TCorvessa::ShowMapOf(int map) {
    if (map < 0 || map == Doc.ShownMap())
        return;
    // Undo and Redo ask nothing and drop nothing: the shown map's steps stay, as Yes keeps them.
    Doc.ShowMap(quint8(map), RomDocument::ShownSteps::Keep);
    const QSignalBlocker quiet(Form->MapCombo);
    Form->MapCombo->setCurrentIndex(map);
}
