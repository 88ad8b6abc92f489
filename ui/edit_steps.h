#pragma once

#include "rom_document.h"

#include <QByteArray>
#include <QUndoCommand>

// One step of the edit history. Map() is the map whose table it edits, or -1 for a step
// over the whole image.
class EditStep : public QUndoCommand {
  public:
    EditStep(const QString& text, int map) : QUndoCommand(text), Edited(map) {}
    int Map() const { return Edited; }

  private:
    int Edited;
};

// An edit of one table of one map: a Replace of a slot, or a rate moved (slot -1). It puts
// its bytes into the document's shown map; it is made and undone only while its map is shown.
class TableEdit : public EditStep {
  public:
    // A drag above 0 names one drag of a slider: its moves merge into one step.
    TableEdit(RomDocument& document, const QString& text, int map, RomDocument::Table table,
              QByteArray before, QByteArray after, int slot, int drag);

    void undo() override { Document.PutTable(Edited, Before, Slot >= 0); }
    void redo() override { Document.PutTable(Edited, After, Slot >= 0); }
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    RomDocument::Table EditedTable() const { return Edited; }
    int EditedSlot() const { return Slot; }

  private:
    RomDocument& Document;
    RomDocument::Table Edited;
    QByteArray Before;
    QByteArray After;
    int Slot;
    int Drag;
};

// A change of the whole image at once: a Randomize. The document reads the shown map again
// after it.
class ImageEdit : public EditStep {
  public:
    ImageEdit(RomDocument& document, const QString& text, corvessa::RomImage before,
              corvessa::RomImage after);

    void undo() override { Document.PutImage(Before); }
    void redo() override { Document.PutImage(After); }

  private:
    RomDocument& Document;
    corvessa::RomImage Before;
    corvessa::RomImage After;
};

// A Replace of an Old or Good Rod entry, which every map shares: it puts its two bytes into the
// image whichever map is shown.
class RodEdit : public EditStep {
  public:
    RodEdit(RomDocument& document, const QString& text, RomDocument::Table table, int slot,
            corvessa::EncounterSlot before, corvessa::EncounterSlot after)
        : EditStep(text, -1), Document(document), Edited(table), Slot(slot), Before(before),
          After(after) {}

    void undo() override { Document.PutRodEntry(Edited, Slot, Before); }
    void redo() override { Document.PutRodEntry(Edited, Slot, After); }

  private:
    RomDocument& Document;
    RomDocument::Table Edited;
    int Slot;
    corvessa::EncounterSlot Before;
    corvessa::EncounterSlot After;
};
