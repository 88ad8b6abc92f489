#pragma once

#include "encounter_sheet.h"
#include "map_state.h"
#include "rom_image.h"
#include "species_places.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QUndoStack>
#include <functional>
#include <memory>

class QListWidget;
class QMenu;

namespace Ui {
class TCorvessa;
}

// The editor's one window: the form of Main.ui, the image being edited and its current map.
class TCorvessa : public QMainWindow {
    Q_OBJECT
  public:
    explicit TCorvessa(QWidget* parent = nullptr);
    ~TCorvessa() override;

    // What Open does once the dialog has given a name; errors show in the error box.
    void OpenRomFile(const QString& fileName);
    void LoadPkmn(quint8 map);
    void UpdatePkmn();

    // The shown map's tables hold steps made since it was shown, saved or committed.
    bool IsModified() const { return History.index() > ShownAt; }
    bool IsDataLoaded() const { return DataLoaded; }
    QString LoadedFileName() const { return RomFileName; }
    const corvessa::RomImage& Rom() const { return Image; }
    const corvessa::MapState& CurrentMap() const { return Map; }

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
    void LoadRom(const QString& fileName);
    // False when the user keeps a file another program changed; throws when saving fails.
    bool SaveRom();
    // Writes the image over its file, asking first if the file no longer holds OnDisk.
    bool WriteImage();
    bool AskOverwrite();
    void ShowNoData();
    void ShowSheets();
    void ShowFishingShared();
    // A Replace on sheet, or its slider moved: one step of the history.
    void ReplaceOn(EncounterSheet& sheet);
    void RateMovedOn(EncounterSheet& sheet);
    void RateTrack1Press();
    // Shows map as the user's pick in the drop-down does, asking first about the shown map's
    // edits; false when the user cancels.
    bool ChangeMap(quint8 map);
    // Shows the map of the step at index, by the same path; false when the user cancels.
    bool ShowMapOf(int index);
    // No at a map change: the shown map's steps since it was shown leave it and the history.
    void DropShownMapSteps();
    bool ImageHoldsShownMap() const;
    void ShowImage(const corvessa::RomImage& image);
    QString ShownMapName() const;

    corvessa::RomImage Image;
    corvessa::MapState Map;
    BlockTable LandTable{Map.LandData};
    BlockTable WaterTable{Map.WaterData};
    RodListTable FishingTable{Map.FishingData};
    std::unique_ptr<Ui::TCorvessa> Form;
    QAction* Randomize1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* FindSpecies1 = nullptr;
    EncounterSheet Land;
    EncounterSheet Water;
    EncounterSheet Fishing;

    bool FrameCentred = false;
    bool DataLoaded = false;
    QString RomFileName;
    // What the file held when it was loaded or last written, to tell another program's change.
    QByteArray OnDisk;
    // Every edit since the Open, across map changes; its clean state is the file's content.
    // The sheets edit the shown map's tables, which steps from ShownAt on change without
    // committing them into the image.
    QUndoStack History;
    int ShownMap = -1;
    int ShownAt = 0;
    int RateDrags = 0; // one more at each press on a slider
};
