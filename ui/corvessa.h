#pragma once

#include "encounter_sheet.h"
#include "map_state.h"
#include "rom_image.h"

#include <QMainWindow>
#include <QMessageBox>
#include <functional>
#include <memory>

class QListWidget;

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

    bool IsModified() const { return Modified; }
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

  protected:
    // Every way of closing the window passes the unsaved-changes check.
    void closeEvent(QCloseEvent* event) override;
    // File > Exit's key wins over a text field's own use of it; the frame is centred once
    // the window is first on screen.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BindEvents();
    void BindRowPick(QListWidget* list, void (TCorvessa::*handler)());
    void KeepExitKey();
    void CentreFrame();
    void AddRandomizeCommand();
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
    // A Replace on sheet: the slot written, the lists rebuilt, the map Modified.
    void ReplaceOn(EncounterSheet& sheet);

    corvessa::RomImage Image;
    corvessa::MapState Map;
    BlockTable LandTable{Map.LandData};
    BlockTable WaterTable{Map.WaterData};
    RodListTable FishingTable{Map.FishingData};
    std::unique_ptr<Ui::TCorvessa> Form;
    QAction* Randomize1 = nullptr;
    EncounterSheet Land;
    EncounterSheet Water;
    EncounterSheet Fishing;

    bool FrameCentred = false;
    bool Modified = false;
    bool DataLoaded = false;
    // A map change answered with Yes commits into the image, not the file.
    bool UnwrittenCommits = false;
    QString RomFileName;
    // What the file held when it was loaded or last written, to tell another program's change.
    QByteArray OnDisk;
};
