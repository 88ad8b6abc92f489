#pragma once

#include "encounter_sheet.h"
#include "rom_document.h"
#include "species_places.h"

#include <QMainWindow>
#include <QMessageBox>
#include <functional>
#include <memory>

class QListWidget;
class QMenu;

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
    void OpenRomFile(const QString& fileName);
    // Shows the document's shown map afresh: the sheets of its present tables, filled by
    // UpdatePkmn.
    void LoadPkmn();
    void UpdatePkmn();

    bool IsDataLoaded() const { return DataLoaded; }
    const RomDocument& Document() const { return Doc; }

    // "Save changes?" and the overwrite question are answered by these when they are set,
    // so that a test can answer without a box; unset, the real boxes ask.
    using SaveChangesAnswer = std::function<QMessageBox::StandardButton()>;
    using OverwriteAnswer = std::function<bool()>;
    void AnswerSaveChangesWith(SaveChangesAnswer answer) {
        SaveChangesAnswerer = std::move(answer);
    }
    void AnswerOverwriteWith(OverwriteAnswer answer) { OverwriteAnswerer = std::move(answer); }

  public slots:
    void Open1Click();
    void Save1Click();
    void Exit1Click();
    void MapCombo1Change();
    void LandPkmnBox1Click();
    void LandLvlBox1Click();
    void LandRateTrack1Change();
    void LandReplaceBtn1Click();
    void WaterPkmnBox1Click();
    void WaterLvlBox1Click();
    void WaterRateTrack1Change();
    void WaterReplaceBtn1Click();
    void FishingPkmnBox1Click();
    void FishingLvlBox1Click();
    void FishingReplaceBtn1Click();
    void Randomize1Click();
    void Undo1Click();
    void Redo1Click();
    void FindSpecies1Click();
    void OpenSymbolFile1Click();

  protected:
    // Every way of closing the window passes the unsaved-changes check.
    void closeEvent(QCloseEvent* event) override;
    // File > Exit's key wins over a text field's own use of it, while Undo's and Redo's act
    // on the text inside one; the frame is centred once the window is first on screen.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BindEvents();
    void BindRowPick(QListWidget* list, void (TCorvessa::*handler)());
    void KeepExitKey();
    void CentreFrame();
    QMenu* EditMenu();
    void AddUndoCommands();
    void AddRandomizeCommand();
    void AddFindCommand();
    void AddSymbolFileCommand();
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
    // False when the user keeps a file another program changed; throws when saving fails.
    bool SaveRom();
    bool AskOverwrite();
    // What the window redraws when the document tells it.
    void BindDocument();
    void RomLoaded();
    void RateChanged(RomDocument::Table table);
    void SlotsChanged(RomDocument::Table table);
    void ShowNoData();
    void ShowSheets();
    void ShowFishingShared();
    EncounterSheet& SheetOf(RomDocument::Table table);
    // A Replace on a sheet, or its slider moved: one step of the history.
    void ReplaceOn(RomDocument::Table table);
    void RateMovedOn(RomDocument::Table table);
    void RateTrack1Press();
    // Shows map as the user's pick in the drop-down does, asking first about the shown map's
    // edits; false when the user cancels.
    bool ChangeMap(quint8 map);
    // Shows map (-1 for none) by the same path, when it is not shown; false when the user
    // cancels.
    bool ShowMapOf(int map);

    RomDocument Doc;
    BlockTable LandTable{Doc.CurrentMap().LandData};
    BlockTable WaterTable{Doc.CurrentMap().WaterData};
    RodListTable FishingTable{Doc.CurrentMap().FishingData};
    std::unique_ptr<Ui::TCorvessa> Form;
    QAction* Randomize1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* FindSpecies1 = nullptr;
    QAction* OpenSymbolFile1 = nullptr;
    EncounterSheet Land;
    EncounterSheet Water;
    EncounterSheet Fishing;

    bool FrameCentred = false;
    bool DataLoaded = false;
    int RateDrags = 0; // one more at each press on a slider
    SaveChangesAnswer SaveChangesAnswerer;
    OverwriteAnswer OverwriteAnswerer;
};
