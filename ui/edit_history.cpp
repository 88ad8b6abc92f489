#include "corvessa.h"

#include "edit_steps.h"
#include "ui_Main.h"

#include <QMenu>
#include <QSignalBlocker>

namespace {

const EditStep& StepAt(const QUndoStack& history, int index) {
    // Every step pushed is an EditStep.
    return static_cast<const EditStep&>(*history.command(index));
}

} // namespace

void TCorvessa::AddUndoCommands() {
    // The stack's own entries, with its texts ("Undo Replace ...") and enabled states; their
    // handlers first show the step's map.
    Undo1 = History.createUndoAction(this);
    Redo1 = History.createRedoAction(this);
    disconnect(Undo1, &QAction::triggered, &History, nullptr);
    disconnect(Redo1, &QAction::triggered, &History, nullptr);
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
        if (!History.canUndo() || !ShowMapOf(History.index() - 1))
            return;
        // A step from before the map was shown is in the image already, and so is its undo.
        const bool committed = !IsModified();
        const bool ofATable = StepAt(History, History.index() - 1).Map() >= 0;
        History.undo();
        if (committed && ofATable)
            Map.SaveWithFishing(Image);
        if (committed)
            ShownAt = History.index();
    });
}

void TCorvessa::Redo1Click() {
    RunHandler([this] {
        if (!History.canRedo() || !ShowMapOf(History.index()))
            return;
        // A step over the whole image takes the shown map's edits along, as Randomize... does.
        const bool wholeImage = StepAt(History, History.index()).Map() < 0;
        if (wholeImage && IsModified())
            Map.SaveWithFishing(Image);
        History.redo();
        if (wholeImage)
            ShownAt = History.index();
    });
}

bool TCorvessa::ShowMapOf(int index) {
    const int map = StepAt(History, index).Map();
    if (map < 0 || map == ShownMap)
        return true;
    if (!ChangeMap(quint8(map)))
        return false;
    const QSignalBlocker quiet(Form->MapCombo1);
    Form->MapCombo1->setCurrentIndex(map);
    return true;
}

void TCorvessa::DropShownMapSteps() {
    while (IsModified()) {
        // An obsolete step leaves the history when it is undone, without running again.
        auto* step = const_cast<QUndoCommand*>(History.command(History.index() - 1));
        step->undo();
        step->setObsolete(true);
        History.undo();
    }
    // A failed Save put the edits into the image before it failed to write them.
    if (!ImageHoldsShownMap())
        Map.SaveWithFishing(Image);
}

bool TCorvessa::ImageHoldsShownMap() const {
    corvessa::MapState held;
    held.ReadMapBlocks(Image, quint8(ShownMap));
    return held.LandData == Map.LandData && held.WaterData == Map.WaterData &&
           held.FishingData == Map.FishingData;
}

void TCorvessa::ShowImage(const corvessa::RomImage& image) {
    RunHandler([this, &image] {
        Image = image;
        if (ShownMap >= 0)
            LoadPkmn(quint8(ShownMap));
    });
}
