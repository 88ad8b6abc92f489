#include "edit_steps.h"

#include <utility>

namespace {

// The id of the steps that a slider drag makes, which merge into one.
constexpr int DragStepId = 1;

} // namespace

TableEdit::TableEdit(RomDocument& document, const QString& text, int map, RomDocument::Table table,
                     QByteArray before, QByteArray after, int slot, int drag)
    : EditStep(text, map), Document(document), Edited(table), Before(std::move(before)),
      After(std::move(after)), Slot(slot), Drag(drag) {}

int TableEdit::id() const {
    return Drag > 0 ? DragStepId : -1;
}

bool TableEdit::mergeWith(const QUndoCommand* other) {
    // Only table edits carry this id.
    const auto* next = static_cast<const TableEdit*>(other);
    if (next->Drag != Drag || next->Map() != Map() || next->Edited != Edited)
        return false;
    After = next->After;
    // A drag back to where it began changes no byte: the stack drops the step.
    setObsolete(After == Before);
    return true;
}

ImageEdit::ImageEdit(RomDocument& document, const QString& text, corvessa::RomImage before,
                     corvessa::RomImage after)
    : EditStep(text, -1), Document(document), Before(std::move(before)), After(std::move(after)) {}
