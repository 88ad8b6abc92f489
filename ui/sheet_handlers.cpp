#include "corvessa.h"

#include "map_table.h"
#include "ui_Main.h"

#include <QStringList>

void TCorvessa::LoadPkmn(quint8 map) {
    Land.Reset();
    Water.Reset();
    Fishing.Reset();
    Form->NoPkmnLabel1->hide();
    DataLoaded = false;
    Map.ReadMapBlocks(Image, map);
    Land.ShowOffset(Map.LandOffsetText());
    Water.ShowOffset(Map.WaterOffsetText());
    Fishing.ShowOffset(Map.FishingOffsetText());
    ShowFishingShared();
    if (!Map.LandPresent() && !Map.WaterPresent() && !Map.FishingPresent()) {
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
    if (Map.FishingPresent())
        Fishing.ShowTab(true);
    if (!Map.LandPresent())
        (Map.WaterPresent() ? Water : Fishing).Activate();
    Land.ShowTab(Map.LandPresent());
    if (Map.LandPresent())
        Land.Activate();
    Land.SetEditing(Map.LandPresent());
    Water.ShowTab(Map.WaterPresent());
    Water.SetEditing(Map.WaterPresent());
    Fishing.ShowTab(Map.FishingPresent());
    Fishing.SetEditing(Map.FishingPresent());
}

// In Red and Blue most Super Rod lists serve several maps: an edit changes them all.
void TCorvessa::ShowFishingShared() {
    QStringList names;
    for (int other : Map.FishingShared)
        names.append(corvessa::MapName(other));
    Form->FishingShared1->setText(names.isEmpty() ? QString()
                                                  : QStringLiteral("Also used by: ") +
                                                        names.join(QStringLiteral(", ")));
}

void TCorvessa::UpdatePkmn() {
    Land.FillLists();
    Water.FillLists();
    Fishing.FillLists();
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

void TCorvessa::FishingPkmnBox1Click() {
    RunHandler([this] { Fishing.PkmnRowPicked(); });
}

void TCorvessa::FishingLvlBox1Click() {
    RunHandler([this] { Fishing.LvlRowPicked(); });
}

void TCorvessa::ReplaceOn(EncounterSheet& sheet) {
    RunHandler([this, &sheet] {
        if (!sheet.ReplaceSlot())
            return;
        UpdatePkmn();
        Modified = true;
    });
}

void TCorvessa::LandReplaceBtn1Click() {
    ReplaceOn(Land);
}

void TCorvessa::WaterReplaceBtn1Click() {
    ReplaceOn(Water);
}

void TCorvessa::FishingReplaceBtn1Click() {
    ReplaceOn(Fishing);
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
