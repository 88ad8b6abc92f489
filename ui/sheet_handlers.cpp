#include "corvessa.h"

#include "edit_steps.h"
#include "map_table.h"
#include "ui_Main.h"

#include <QStringList>

void TCorvessa::LoadPkmn(quint8 map) {
    // The sheets hold what the image holds: no step of the history is theirs alone.
    ShownMap = map;
    ShownAt = History.index();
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
        const std::optional<TableContents> replaced = sheet.Replaced();
        if (!replaced)
            return;
        const QString text = QStringLiteral("Replace %1 %2 slot %3")
                                 .arg(ShownMapName(), sheet.Name())
                                 .arg(sheet.SelectedSlot());
        History.push(new TableEdit(text, ShownMap, sheet.Contents(), *replaced, 0,
                                   [this, &sheet](const TableContents& contents) {
                                       RunHandler([&] {
                                           sheet.SetContents(contents);
                                           UpdatePkmn();
                                       });
                                   }));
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

void TCorvessa::RateMovedOn(EncounterSheet& sheet) {
    RunHandler([this, &sheet] {
        if (!DataLoaded)
            return;
        // A drag, from press to release, is one step; each key press is one.
        const int drag = sheet.Controls.RateTrack->isSliderDown() ? RateDrags : 0;
        const QString text = QStringLiteral("Rate %1 %2").arg(ShownMapName(), sheet.Name());
        History.push(new TableEdit(text, ShownMap, sheet.Contents(), sheet.Moved(), drag,
                                   [this, &sheet](const TableContents& contents) {
                                       RunHandler([&] { sheet.SetContents(contents); });
                                   }));
    });
}

void TCorvessa::RateTrack1Press() {
    RunHandler([this] { ++RateDrags; });
}

void TCorvessa::LandRateTrack1Change() {
    RateMovedOn(Land);
}

void TCorvessa::WaterRateTrack1Change() {
    RateMovedOn(Water);
}

QString TCorvessa::ShownMapName() const {
    return corvessa::MapName(ShownMap).trimmed();
}
