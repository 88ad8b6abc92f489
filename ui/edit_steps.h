#pragma once

#include "rom_image.h"
#include "sheet_table.h"

#include <QUndoCommand>
#include <functional>

// One step of the edit history. Map() is the map whose table it edits, or -1 for a step
// over the whole image.
class EditStep : public QUndoCommand {
  public:
    EditStep(const QString& text, int map) : QUndoCommand(text), Edited(map) {}
    int Map() const { return Edited; }

  private:
    int Edited;
};

// An edit of one table of one map: a Replace, or a rate moved. It shows its contents through
// show, which the window gives; the step is made and undone only while its map is shown.
class TableEdit : public EditStep {
  public:
    using Show = std::function<void(const TableContents&)>;

    // A drag above 0 names one drag of a slider: its moves merge into one step.
    TableEdit(const QString& text, int map, TableContents before, TableContents after, int drag,
              Show show);

    void undo() override { Shown(Before); }
    void redo() override { Shown(After); }
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  private:
    TableContents Before;
    TableContents After;
    int Drag;
    Show Shown;
};

// A change of the whole image at once: a Randomize.
class ImageEdit : public EditStep {
  public:
    using Show = std::function<void(const corvessa::RomImage&)>;

    ImageEdit(const QString& text, corvessa::RomImage before, corvessa::RomImage after, Show show);

    void undo() override { Shown(Before); }
    void redo() override { Shown(After); }

  private:
    corvessa::RomImage Before;
    corvessa::RomImage After;
    Show Shown;
};
