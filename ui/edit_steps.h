#pragma once

#include "rom_document.h"
#include "tables/table_edits.h"

#include <QUndoCommand>
#include <memory>
#include <optional>
#include <vector>

// One step of the edit history: the bytes it changed in the image, which its undo puts back.
// It edits a table of one map (Map() at least 0), an Old or Good Rod entry, which no map owns,
// or the whole image at once, as a Randomize does (no table).
class EditStep : public QUndoCommand {
  public:
    // A drag above 0 names one drag of a slider: its moves merge into one step. A slot of -1
    // names a rate.
    EditStep(RomDocument& document, const QString& text, int map,
             std::optional<RomDocument::Table> table, int slot, int drag,
             std::vector<corvessa::ByteChange> bytes);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    int Map() const { return Edited; }
    std::optional<RomDocument::Table> EditedTable() const { return Table; }
    int EditedSlot() const { return Slot; }
    // Neither a table's step nor merged with one: the whole image's, or an Old or Good Rod's.
    bool OfNoMap() const { return Edited < 0; }
    const std::vector<corvessa::ByteChange>& Bytes() const { return Changes; }

    // Made or redone on the shown map since it was shown, and neither saved nor kept since:
    // what No at a map change drops.
    bool Settled() const { return IsSettled; }
    void Settle(bool settled) { IsSettled = settled; }

    // An earlier step that changed the byte at offset left the history: where this one changes
    // it too, it starts from what that step started from, and true says so.
    bool StartFrom(qint32 offset, std::optional<quint8> before);
    // The same step, for a history rebuilt without some of its steps; it merges with none.
    std::unique_ptr<EditStep> Copy() const;

  private:
    RomDocument& Document;
    int Edited;
    std::optional<RomDocument::Table> Table;
    int Slot;
    int Drag;
    std::vector<corvessa::ByteChange> Changes;
    bool IsSettled = false;
};
