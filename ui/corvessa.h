#pragma once

#include "encounter_sheet.h"
#include "form_scale.h"
#include "rom_document.h"
#include "species/species_names.h"
#include "tables/species_places.h"

#include <QMainWindow>
#include <QMessageBox>
#include <functional>
#include <memory>

class QListWidget;
class QMenu;
class MapWindow;
class RandomizeDialog;

namespace Ui {
class TCorvessa;
}

// The editor's one window: the form of Main.ui over the document it edits.
class TCorvessa : public QMainWindow {
    Q_OBJECT
  public:
    explicit TCorvessa(QWidget* parent = nullptr);
    ~TCorvessa() override;

    // What Open does once the dialog has given a name; errors show in the error box.
    void OpenRomFile(const QString& fileName, const QString& symbolFile = QString());
    // Shows the document's shown map afresh: the sheets of its present tables, filled by
    // FillSheets.
    void ShowMapTables();
    void FillSheets();

    bool IsDataLoaded() const { return DataLoaded; }
    // View > Map's window; none until it is first opened.
    MapWindow* MapView() const { return Map; }
    const RomDocument& Document() const { return Doc; }

    // What the user chooses when the file has changed on disk since it was read or written.
    enum class ChangedOnDisk { Overwrite, Reload, Cancel };

    // "Save changes?" and the overwrite question are answered by these when they are set,
    // so that a test can answer without a box; unset, the real boxes ask.
    using SaveChangesAnswer = std::function<QMessageBox::StandardButton()>;
    using OverwriteAnswer = std::function<ChangedOnDisk()>;
    void AnswerSaveChangesWith(SaveChangesAnswer answer) {
        SaveChangesAnswerer = std::move(answer);
    }
    void AnswerOverwriteWith(OverwriteAnswer answer) { OverwriteAnswerer = std::move(answer); }

  public slots:
    void OpenChosen();
    void SaveChosen();
    void SaveAsChosen();
    void ReloadChosen();
    void ExitChosen();
    void MapPicked();
    void LandSpeciesRowPicked();
    void LandLevelRowPicked();
    void LandRateMoved();
    void LandReplaceClicked();
    void WaterSpeciesRowPicked();
    void WaterLevelRowPicked();
    void WaterRateMoved();
    void WaterReplaceClicked();
    void FishingSpeciesRowPicked();
    void FishingLevelRowPicked();
    void FishingReplaceClicked();
    void GoodRodSpeciesRowPicked();
    void GoodRodLevelRowPicked();
    void OldRodSpeciesRowPicked();
    void OldRodLevelRowPicked();
    void RandomizeChosen();
    void UndoChosen();
    void RedoChosen();
    void FindSpeciesChosen();
    void AboutChosen();
    void OpenSymbolFileChosen();
    void EnglishNamesChosen();
    void MapChosen();

  protected:
    // Every way of closing the window passes the unsaved-changes check.
    void closeEvent(QCloseEvent* event) override;
    // File > Exit's keys win over a text field's own use of them, while Undo's and Redo's act
    // on the text inside one, and the first Down in a list selects its first row; the frame
    // is centred once the window is first on screen.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BindEvents();
    void BindRowPick(QListWidget* list, void (TCorvessa::*handler)());
    void BindReplaceKeys(const EncounterSheet& sheet, void (TCorvessa::*replace)());
    void KeepExitKey();
    void CentreFrame();
    QMenu* EditMenu();
    void AddUndoCommands();
    void AddRandomizeCommand();
    // After a Randomize: what it did, as the command line says it, and Save Log...
    void ShowRandomized(const RandomizeDialog& run, const QString& gameName);
    void AddFindCommand();
    // The sheet whose tab is the current one.
    EncounterSheet& ShownSheet();
    void AddHelpCommands();
    void AddSymbolFileCommand();
    // View, after Edit: the choice of species names, which lasts for the run.
    void AddViewMenu();
    // View > Map, and the map window's following of the drop-down and the tab.
    void AddMapCommand();
    void ShowMapPicture(bool evenHidden = false);
    void ShowMapMarks();
    // Names the species drop-downs and lists by the image's names, as Names says.
    void ShowSpeciesNames();
    // Shows place's map as a pick in the map drop-down does, then its sheet and first slot.
    void ShowPlace(const corvessa::SpeciesPlace& place);
    // A .gb or .gbc file dropped anywhere on the window opens as File > Open opens it.
    bool TakeRomDrop(QEvent* event);
    void OpenDroppedFile(const QString& fileName);
    // Runs a handler's body; an error shows in the error box and the event loop goes on.
    void RunHandler(const std::function<void()>& body);
    void ShowError(const QString& message);
    QMessageBox::StandardButton AskSaveChanges();
    // False when the user cancels; throws when saving fails.
    bool SettleUnsavedChanges();
    // False when the user keeps a file another program changed, or reloads it; throws when
    // saving fails.
    bool SaveRom();
    bool SaveRomAs(const QString& fileName);
    bool SaveAnsweringChanges(const std::function<bool(const std::function<bool()>&)>& save);
    ChangedOnDisk AskOverwrite();
    // Reads the open file again, showing the same map; a failure changes nothing.
    void ReloadRom();
    // Opens fileName and shows map, or, for -1, its first map with a table.
    void LoadRomFile(const QString& fileName, const QString& symbolFile, int map);
    // The game label, or the reason an image is refused, cut with "…" where it does not fit;
    // the whole text and its notes in the tooltip.
    void ShowGameLabel(const QString& text, const QStringList& notes);
    // A refused image: no map, no sheet, and no "No Wild Pokémon Data Found".
    void ShowRefused();
    // What the window redraws when the document tells it.
    void BindDocument();
    void RomLoaded();
    // The file's name in the title, with Qt's mark while there are unsaved edits.
    void ShowFileInTitle();
    void RateChanged(RomDocument::Table table);
    void SlotsChanged(RomDocument::Table table);
    // After Undo or Redo: the step's sheet, its slot picked.
    void StepShown(RomDocument::Table table, int slot);
    void RodChanged(RomDocument::Table table, int slot);
    void ShowNoData();
    void ShowSheets();
    // Whether the shown map shows the Fishing sheet: with its Super Rod list, or where the
    // Super Rod was not found.
    bool FishingShown() const;
    void ShowFishingContext();
    // Each Replace button is enabled while its sheet edits a table and has a row picked.
    void ShowReplaceButtons();
    EncounterSheet& SheetOf(RomDocument::Table table);
    // The Fishing sheet's three lists share its editors: a row picked in one of them is the
    // one Replace edits, and the others lose theirs.
    void FishingRowPicked(EncounterSheet& sheet, bool levelList);
    // A row picked in the land or water sheet's lists: its slot in the editors, and Replace.
    void SheetRowPicked(EncounterSheet& sheet, bool levelList);
    RomDocument::Table FishingTableSelected() const;
    // Shows the Old or Good Rod's entry slot on the Fishing sheet: the shown map's, or else
    // the first map's with a Super Rod list; false when there is none or the user cancels.
    bool ShowEveryMapRod(RomDocument::Table table, int slot);
    // A Replace on a sheet, or its slider moved: one step of the history.
    void ReplaceOn(RomDocument::Table table);
    void RateMovedOn(RomDocument::Table table);
    void RateSliderPressed();
    // Shows map as the user's pick in the drop-down does, asking first about the shown map's
    // edits; false when the user cancels.
    bool ChangeMap(quint8 map);
    // Shows map (-1 for none) before Undo or Redo runs its step, when it is not shown; it asks
    // nothing, and the shown map's edits stay.
    void ShowMapOf(int map);

    RomDocument Doc;
    BlockTable LandTable{Doc.CurrentMap().LandData, Doc.Rom().Layout().Slots};
    BlockTable WaterTable{Doc.CurrentMap().WaterData, Doc.Rom().Layout().Slots};
    RodListTable FishingTable{Doc.CurrentMap().FishingData};
    EveryMapRodTable GoodRodTable{Doc.Rods(), true};
    EveryMapRodTable OldRodTable{Doc.Rods(), false};
    std::unique_ptr<Ui::TCorvessa> Form;
    QAction* RandomizeAction = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* FindSpeciesAction = nullptr;
    // The form's geometry under the desktop's font at start-up.
    const FormScale Scale;
    QAction* OpenSymbolFileAction = nullptr;
    EncounterSheet Land;
    EncounterSheet Water;
    EncounterSheet Fishing;
    EncounterSheet GoodRod;
    EncounterSheet OldRod;

    corvessa::NameChoice Names = corvessa::NameChoice::Image;
    bool FrameCentred = false;
    bool DataLoaded = false;
    int RateDrags = 0; // one more at each press on a slider
    MapWindow* Map = nullptr;
    SaveChangesAnswer SaveChangesAnswerer;
    OverwriteAnswer OverwriteAnswerer;
};
