/*
 * Implements one history step on top of QUndoCommand: undo and redo hand the step to the
 * document's PutStep, asking for the bytes' Before or After values. Every step of a slider drag
 * shares one id, so the undo stack offers each new move to the step before it, and mergeWith folds
 * it in when drag, map and table all match. Copy rebuilds a step with no drag.
 */
#include "edit_steps.h"

#include <algorithm>
#include <utility>

namespace {

// The id of the steps that a slider drag makes, which merge into one.
constexpr int DragStepId = 1;

bool ChangesNothing(const corvessa::ByteChange& change) {
    return change.Before == change.After;
}

} // namespace

EditStep::EditStep(RomDocument& document, const QString& text, int map,
                   std::optional<RomDocument::Table> table, int slot, int drag,
                   std::vector<corvessa::ByteChange> bytes)
    : QUndoCommand(text), Document(document), Edited(map), Table(table), Slot(slot), Drag(drag),
      Changes(std::move(bytes)) {}

void EditStep::undo() {
    Document.PutStep(*this, RomDocument::Put::Before);
}

void EditStep::redo() {
    Document.PutStep(*this, RomDocument::Put::After);
}

// Qt merges only steps whose ids are equal and not -1, so a step with no drag never merges.
int EditStep::id() const {
    return Drag > 0 ? DragStepId : -1;
}

bool EditStep::mergeWith(const QUndoCommand* other) {
    // Only edit steps carry this id.
    const auto* next = static_cast<const EditStep*>(other);
    if (next->Drag != Drag || next->Edited != Edited || next->Table != Table)
        return false;
    // Per offset, the first Before stays and the newest After wins: {$10: 5→7} merged with {$10:
    // 7→9, $11: 3→4} gives {$10: 5→9, $11: 3→4}.
    for (const corvessa::ByteChange& change : next->Changes) {
        const auto same = std::find_if(Changes.begin(), Changes.end(), [&](const auto& own) {
            return own.Offset == change.Offset;
        });
        if (same != Changes.end())
            same->After = change.After;
        else
            Changes.push_back(change);
    }
    // A byte moved back to its start, such as 5→7 then 7→5, is left out of the step.
    std::erase_if(Changes, ChangesNothing);
    std::sort(Changes.begin(), Changes.end(),
              [](const auto& a, const auto& b) { return a.Offset < b.Offset; });
    // A drag back to where it began changes no byte: the stack drops the step.
    setObsolete(Changes.empty());
    return true;
}

bool EditStep::StartFrom(qint32 offset, std::optional<quint8> before) {
    const auto same = std::find_if(Changes.begin(), Changes.end(),
                                   [&](const auto& own) { return own.Offset == offset; });
    if (same == Changes.end())
        return false;
    same->Before = before;
    return true;
}

std::unique_ptr<EditStep> EditStep::Copy() const {
    // Drag 0 gives id -1, so the copy never merges.
    auto copy = std::make_unique<EditStep>(Document, text(), Edited, Table, Slot, 0, Changes);
    copy->IsSettled = IsSettled;
    return copy;
}
