#include "edit_steps.h"

#include <utility>

namespace {

// The id of the steps that a slider drag makes, which merge into one.
constexpr int DragStepId = 1;

} // namespace

TableEdit::TableEdit(const QString& text, int map, TableContents before, TableContents after,
                     int drag, Show show)
    : EditStep(text, map), Before(std::move(before)), After(std::move(after)), Drag(drag),
      Shown(std::move(show)) {}

int TableEdit::id() const {
    return Drag > 0 ? DragStepId : -1;
}

bool TableEdit::mergeWith(const QUndoCommand* other) {
    // Only table edits carry this id.
    const auto* next = static_cast<const TableEdit*>(other);
    if (next->Drag != Drag || next->Map() != Map())
        return false;
    After = next->After;
    return true;
}

ImageEdit::ImageEdit(const QString& text, corvessa::RomImage before, corvessa::RomImage after,
                     Show show)
    : EditStep(text, -1), Before(std::move(before)), After(std::move(after)),
      Shown(std::move(show)) {}
