#include "corvessa.h"

#include "ui_Main.h"

void TCorvessa::LoadPkmn(quint8 map) {
    Land.Reset();
    Water.Reset();
    Form->NoPkmnLabel1->hide();
    DataLoaded = false;
    Map.ReadMapBlocks(Image, map);
    Land.ShowOffset(Map.LandOffsetText());
    Water.ShowOffset(Map.WaterOffsetText());
    if (!Map.LandPresent() && !Map.WaterPresent()) {
        ShowNoData();
        return;
    }
    ShowSheets();
    // Setting the sliders runs their handlers at once; DataLoaded keeps them from editing.
    Land.ShowRate();
    Water.ShowRate();
    UpdatePkmn();
    DataLoaded = true;
}

void TCorvessa::ShowNoData() {
    Form->PkmnControl1->hide();
    Form->NoPkmnLabel1->show();
    Land.Controls.RateTrack->setEnabled(false);
    Water.Controls.RateTrack->setEnabled(false);
}

void TCorvessa::ShowSheets() {
    Form->PkmnControl1->show();
    if (!Map.LandPresent())
        Water.Activate();
    Land.ShowTab(Map.LandPresent());
    if (Map.LandPresent())
        Land.Activate();
    Land.SetEditing(Map.LandPresent());
    Water.ShowTab(Map.WaterPresent());
    Water.SetEditing(Map.WaterPresent());
}

void TCorvessa::UpdatePkmn() {
    Land.FillLists();
    Water.FillLists();
}

void TCorvessa::LandPkmnBox1Click() {
    RunHandler([this] { Land.PkmnRowPicked(); });
}

void TCorvessa::LandLvlBox1Click() {
    RunHandler([this] { Land.LvlRowPicked(); });
}

void TCorvessa::WaterPkmnBox1Click() {
    RunHandler([this] { Water.PkmnRowPicked(); });
}

void TCorvessa::WaterLvlBox1Click() {
    RunHandler([this] { Water.LvlRowPicked(); });
}

void TCorvessa::LandReplaceBtn1Click() {
    RunHandler([this] {
        if (!Land.ReplaceSlot())
            return;
        UpdatePkmn();
        Modified = true;
    });
}

void TCorvessa::WaterReplaceBtn1Click() {
    RunHandler([this] {
        if (!Water.ReplaceSlot())
            return;
        UpdatePkmn();
        Modified = true;
    });
}

void TCorvessa::LandRateTrack1Change() {
    RunHandler([this] {
        if (!DataLoaded)
            return;
        Land.RateMoved();
        Modified = true;
    });
}

void TCorvessa::WaterRateTrack1Change() {
    RunHandler([this] {
        if (!DataLoaded)
            return;
        Water.RateMoved();
        Modified = true;
    });
}
