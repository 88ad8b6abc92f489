#pragma once

#include "rom/rom_file.h"
#include "rom/rom_image.h"
#include "tables/encounter_block.h"
#include "tables/map_state.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

class EditStep;

// What the window edits, without a widget: the image and its file, the shown map's tables and
// every edit since the Open, each a step of one history. The shown map's tables hold the
// steps made since it was shown, saved or committed; a map change commits them into the image
// or drops them, and Save commits them. The window listens to the signals and redraws.
class RomDocument : public QObject {
    Q_OBJECT
  public:
    // A table of the shown map; the Old and Good Rod are the same on every map.
    enum class Table { Land, Water, Fishing, OldRod, GoodRod };
    // What becomes of the shown map's steps when another map is shown.
    enum class ShownSteps { Commit, Discard };

    explicit RomDocument(QObject* parent = nullptr);
    ~RomDocument() override;

    // Reads fileName into a fresh image with an empty history; a failure changes nothing. The
    // tables are found with symbolFile where one is named, else with the one beside the file.
    void Load(const QString& fileName, const QString& symbolFile = QString());
    // Commits the shown map's tables and writes the image over its file. When another
    // program changed the file since it was read or written, writes only if mayOverwrite()
    // says so, and returns false when it does not. Throws when writing fails; the commit
    // stays in the image then.
    bool Save(const std::function<bool()>& mayOverwrite);
    // Save to fileName, after which the document edits that file, with the tables where they
    // were found in this one. The open file's own name is a plain Save; any other file is
    // replaced, whatever it holds. Throws when writing fails, and then still edits the file
    // it did.
    bool SaveAs(const QString& fileName, const std::function<bool()>& mayOverwrite);

    // Shows map, read from the image. The shown map's steps, if any, are first committed
    // into the image, or dropped from it and from the history as far as they are neither
    // saved nor committed.
    void ShowMap(quint8 map, ShownSteps steps);

    // The edits of the shown map's tables, each one step. An Old or Good Rod entry belongs to
    // no map: its step goes into the image at once, taking the shown map's steps along, as a
    // Randomize does; one that changes no byte is no step.
    void ReplaceSlot(Table table, int slot, corvessa::EncounterSlot value);
    // A drag above 0 names one drag of a slider: its moves merge into one step.
    void MoveRate(Table table, quint8 rate, int drag);
    // The whole image at once, such as a Randomize; the step's undo gives back the image as
    // it would have been saved.
    void ChangeImage(const QString& text, const corvessa::RomImage& image);

    // The map whose table the step that Undo or Redo would run edits, or -1 for a step over
    // the whole image or none. That map must be shown when Undo or Redo runs.
    int UndoMap() const;
    int RedoMap() const;
    void Undo();
    void Redo();

    // The image with the shown map's steps committed, as Yes at a map change keeps them.
    corvessa::RomImage ImageAsSaved() const;

    // The shown map's tables hold steps made since it was shown, saved or committed.
    bool IsModified() const { return History.index() > ShownAt; }
    // Some step since the Open differs from what the file holds.
    bool HasUnsavedSteps() const { return !History.isClean(); }
    QString RomFileName() const { return FileName; }
    // The symbol file the tables were found with; empty for none.
    QString SymbolFileName() const { return File ? File->SymbolFileName() : QString(); }
    const corvessa::RomImage& Rom() const { return Image; }
    const corvessa::MapState& CurrentMap() const { return Map; }
    // The image's rod tables as it holds them; absent where it has none.
    const corvessa::RodTables& Rods() const { return ImageRods; }
    int ShownMap() const { return Shown; }
    const QUndoStack& Steps() const { return History; }
    // A table's bytes: a block's 21, or a Super Rod list's level and species pairs.
    QByteArray TableBytes(Table table) const;

  signals:
    // A file was read: a new image, no map of it shown yet.
    void Loaded();
    // The document now edits another file, the image it holds unchanged.
    void FileNameChanged();
    // The shown map's tables were read: every sheet shows anew.
    void MapShown();
    // A step changed a table's rate, or its slots.
    void RateChanged(RomDocument::Table table);
    void SlotsChanged(RomDocument::Table table);
    // Undo or Redo ran a step of a table: its sheet shows, with the slot's row picked; a rate's
    // step has slot -1.
    void StepShown(RomDocument::Table table, int slot);
    // A step changed entry slot of the Old or Good Rod.
    void RodChanged(RomDocument::Table table, int slot);

  private:
    friend class TableEdit;
    friend class ImageEdit;
    friend class RodEdit;

    // The one place that reads and writes the file.
    void ReadRomFile(const QString& fileName, const QString& symbolFile);
    bool WriteRomFile(const std::function<bool()>& mayOverwrite);
    void WriteRomFileAs(const QString& fileName);

    // Reads the shown map again; its tables then hold what the image holds.
    void ReadShownMap();
    // No at a map change: the shown map's steps that are neither saved nor committed leave
    // it and the history, and the map goes back to the state they started from.
    void DropShownMapSteps();
    // Where No takes the history back to: the last state that is saved or committed.
    int KeptIndex() const;
    // Drops every redo step when one of them builds on the steps from kept on.
    void DropRedoStepsBuiltOn(int kept);
    bool ImageHoldsShownMap() const;
    // A slot of -1 names an edit of the rate.
    void PushTableEdit(const QString& text, Table table, const corvessa::MapState& edited, int slot,
                       int drag);
    const EditStep& StepAt(int index) const;
    void ShowStep(const EditStep& step);
    // For the steps: no-throw puts of their bytes, each shown at once.
    void PutTable(Table table, const QByteArray& bytes, bool changesSlots);
    void PutImage(const corvessa::RomImage& image) { Image = image; }
    void PutRodEntry(Table table, int slot, corvessa::EncounterSlot value);
    void ReplaceRodEntry(Table table, int slot, corvessa::EncounterSlot value);
    bool IsRodStep(int index) const;

    corvessa::RomImage Image;
    QString FileName;
    // The file with what it held when it was loaded or last written, to tell another
    // program's change; none before the first Open.
    std::unique_ptr<corvessa::RomFile> File;
    corvessa::MapState Map;
    // Read with the image; a step changes its Old and Good Rod in both at once.
    corvessa::RodTables ImageRods;
    int Shown = -1;
    // Every edit since the Open, across map changes; its clean state is the file's content.
    // The steps from ShownAt on changed the shown map's tables without committing them.
    QUndoStack History;
    int ShownAt = 0;
};

// "land", "water", "fishing", "Old Rod" or "Good Rod", as a step's text names the table.
QString TableName(RomDocument::Table table);
