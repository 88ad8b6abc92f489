#include "corvessa.h"

#include "ui_Main.h"

#include <QMenu>
#include <QSignalBlocker>

void TCorvessa::AddUndoCommands() {
    // The stack's own entries, with its texts ("Undo Replace ...") and enabled states; their
    // handlers first show the step's map.
    const QUndoStack& history = Doc.Steps();
    Undo1 = history.createUndoAction(this, tr("&Undo"));
    Redo1 = history.createRedoAction(this, tr("&Redo"));
    disconnect(Undo1, &QAction::triggered, &history, nullptr);
    disconnect(Redo1, &QAction::triggered, &history, nullptr);
    Undo1->setObjectName(QStringLiteral("Undo1"));
    Redo1->setObjectName(QStringLiteral("Redo1"));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    QMenu* edit = EditMenu();
    QAction* first = edit->actions().value(0);
    edit->insertActions(first, {Undo1, Redo1});
    edit->insertSeparator(first);
    connect(Undo1, &QAction::triggered, this, &TCorvessa::Undo1Click);
    connect(Redo1, &QAction::triggered, this, &TCorvessa::Redo1Click);
}

void TCorvessa::Undo1Click() {
    RunHandler([this] {
        if (!Doc.Steps().canUndo())
            return;
        ShowMapOf(Doc.UndoMap());
        Doc.Undo();
    });
}

void TCorvessa::Redo1Click() {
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
    const QSignalBlocker quiet(Form->MapCombo1);
    Form->MapCombo1->setCurrentIndex(map);
}
