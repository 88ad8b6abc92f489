#pragma once

#include "rom/rom_file.h"
#include "rom/rom_image.h"
#include "tables/encounter_block.h"
#include "tables/map_state.h"
#include "tables/table_edits.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

class EditStep;

// What the window edits, without a widget: the image and its file, the shown map's tables as
// the image holds them, and every edit since the Open, each a step of one history that
// changes the image itself. A map change keeps the shown map's newest steps or drops them.
// The window listens to the signals and redraws.
class RomDocument : public QObject {
    Q_OBJECT
  public:
    // A table of the shown map; the Old and Good Rod are the same on every map.
    enum class Table { Land, Water, Fishing, OldRod, GoodRod };
    // What becomes of the shown map's steps when another map is shown.
    enum class ShownSteps { Keep, Drop };

    explicit RomDocument(QObject* parent = nullptr);
    ~RomDocument() override;

    // Reads fileName into a fresh image with an empty history; a failure changes nothing. The
    // tables are found with symbolFile where one is named, else with the one beside the file.
    void Load(const QString& fileName, const QString& symbolFile = QString());
    // Writes the image over its file. When another program changed the file since it was
    // read or written, writes only if mayOverwrite() says so, and returns false when it does
    // not. Throws when writing fails.
    bool Save(const std::function<bool()>& mayOverwrite);
    // Save to fileName, after which the document edits that file, with the tables where they
    // were found in this one. The open file's own name is a plain Save; any other file is
    // replaced, whatever it holds. Throws when writing fails, and then still edits the file
    // it did.
    bool SaveAs(const QString& fileName, const std::function<bool()>& mayOverwrite);

    // Shows map, read from the image. Drop first undoes the shown map's steps made since it
    // was shown, and takes them out of the history, as far as the file does not hold them;
    // Keep keeps them.
    void ShowMap(quint8 map, ShownSteps steps);

    // The edits of the shown map's tables, each one step into the image. One that the tables
    // refuse throws with the reasons, and nothing changes; one that changes no byte is no
    // step. An Old or Good Rod entry belongs to no map: no map change drops its step, nor
    // the shown map's steps before it, as after a Randomize.
    void ReplaceSlot(Table table, int slot, corvessa::EncounterSlot value);
    // A drag above 0 names one drag of a slider: its moves merge into one step.
    void MoveRate(Table table, quint8 rate, int drag);
    // The whole image at once, such as a Randomize.
    void ChangeImage(const QString& text, const corvessa::RomImage& image);

    // The map whose table the step that Undo or Redo would run edits, or -1 for a step of no
    // map or none. The window shows that map first.
    int UndoMap() const;
    int RedoMap() const;
    void Undo();
    void Redo();

    // The shown map holds steps made since it was shown that are neither saved nor kept.
    bool IsModified() const;
    // Some step since the Open differs from what the file holds.
    bool HasUnsavedSteps() const { return !History.isClean(); }
    QString RomFileName() const { return FileName; }
    // The symbol file the tables were found with; empty for none.
    QString SymbolFileName() const { return File ? File->SymbolFileName() : QString(); }
    const corvessa::RomImage& Rom() const { return Image; }
    // The shown map's tables as the image holds them.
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
    friend class EditStep;
    enum class Put { Before, After };

    // The one place that reads and writes the file.
    void ReadRomFile(const QString& fileName, const QString& symbolFile);
    bool WriteRomFile(const std::function<bool()>& mayOverwrite);
    void WriteRomFileAs(const QString& fileName);

    // Reads the shown map's tables and the rods from the image again.
    void ReadTables();
    void ReadShownMap();
    // Writes edit through the one table-edit function and pushes what it changed as a step.
    void PushEdit(const QString& text, Table table, const corvessa::EncounterEdit& edit, int drag);
    // Every step the image holds is kept: no map change drops it.
    void SettleSteps();
    // No at a map change: the shown map's unsettled steps that the file does not hold are
    // undone and leave the history; every other step stays, in its order.
    void DropShownMapSteps();
    // Takes the steps from first up to end, all undone, out of the history.
    void RemoveSteps(int first, int end);
    EditStep& StepAt(int index) const;
    void ShowStep(const EditStep& step);
    // For the steps: no-throw puts of their bytes, each shown at once.
    void PutStep(const EditStep& step, Put put);

    corvessa::RomImage Image;
    QString FileName;
    // The file with what it held when it was loaded or last written, to tell another
    // program's change; none before the first Open.
    std::unique_ptr<corvessa::RomFile> File;
    // Read from the image after every step.
    corvessa::MapState Map;
    corvessa::RodTables ImageRods;
    int Shown = -1;
    // Every edit since the Open, across map changes; its clean state is the file's content.
    QUndoStack History;
    // While the history is rebuilt its steps are pushed and moved over without running.
    bool Rebuilding = false;
};

// "land", "water", "fishing", "Old Rod" or "Good Rod", as a step's text names the table.
QString TableName(RomDocument::Table table);
