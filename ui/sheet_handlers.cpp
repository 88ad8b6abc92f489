#include "corvessa.h"

#include "maps/map_table.h"
#include "ui_Main.h"

#include <QStringList>

void TCorvessa::ShowMapTables() {
    const corvessa::MapState& map = Doc.CurrentMap();
    Land.Reset();
    Water.Reset();
    Fishing.Reset();
    GoodRod.Reset();
    OldRod.Reset();
    Form->NoDataLabel->hide();
    DataLoaded = false;
    Land.ShowOffset(map.LandOffsetText());
    Water.ShowOffset(map.WaterOffsetText());
    Fishing.ShowOffset(map.FishingOffsetText());
    ShowFishingShared();
    if (!map.LandPresent() && !map.WaterPresent() && !map.FishingPresent()) {
        ShowNoData();
        ShowReplaceButtons();
        return;
    }
    ShowSheets();
    // Setting the sliders runs their handlers at once; DataLoaded keeps them from editing.
    Land.ShowRate();
    Water.ShowRate();
    FillSheets();
    DataLoaded = true;
}

void TCorvessa::ShowNoData() {
    Form->TableTabs->hide();
    Form->NoDataLabel->show();
    Land.Controls.RateTrack->setEnabled(false);
    Water.Controls.RateTrack->setEnabled(false);
}

void TCorvessa::ShowSheets() {
    const corvessa::MapState& map = Doc.CurrentMap();
    Form->TableTabs->show();
    if (map.FishingPresent())
        Fishing.ShowTab(true);
    if (!map.LandPresent())
        (map.WaterPresent() ? Water : Fishing).Activate();
    Land.ShowTab(map.LandPresent());
    if (map.LandPresent())
        Land.Activate();
    Land.SetEditing(map.LandPresent());
    Water.ShowTab(map.WaterPresent());
    Water.SetEditing(map.WaterPresent());
    Fishing.ShowTab(map.FishingPresent());
    Fishing.SetEditing(map.FishingPresent());
    // The sheet is shown only with a Super Rod list, which the rod tables hold.
    GoodRod.SetEditing(map.FishingPresent() && Doc.Rods().Present());
    OldRod.SetEditing(map.FishingPresent() && Doc.Rods().Present());
}

// In Red and Blue most Super Rod lists serve several maps: an edit changes them all.
void TCorvessa::ShowFishingShared() {
    QStringList names;
    for (int other : Doc.CurrentMap().FishingShared)
        names.append(Doc.Rom().MapName(other));
    Form->FishingSharedLabel->setText(names.isEmpty() ? QString()
                                                      : QStringLiteral("Also used by: ") +
                                                            names.join(QStringLiteral(", ")));
}

void TCorvessa::FillSheets() {
    Land.FillLists();
    Water.FillLists();
    Fishing.FillLists();
    GoodRod.FillLists();
    OldRod.FillLists();
    ShowReplaceButtons();
}

void TCorvessa::ShowReplaceButtons() {
    // Replace edits the picked row's slot: with none picked it has nothing to edit.
    Land.Controls.ReplaceBtn->setEnabled(Land.MayReplace());
    Water.Controls.ReplaceBtn->setEnabled(Water.MayReplace());
    // The Fishing sheet's three lists share one button.
    Fishing.Controls.ReplaceBtn->setEnabled(Fishing.MayReplace() || GoodRod.MayReplace() ||
                                            OldRod.MayReplace());
}

void TCorvessa::LandSpeciesRowPicked() {
    SheetRowPicked(Land, false);
}

void TCorvessa::LandLevelRowPicked() {
    SheetRowPicked(Land, true);
}

void TCorvessa::WaterSpeciesRowPicked() {
    SheetRowPicked(Water, false);
}

void TCorvessa::WaterLevelRowPicked() {
    SheetRowPicked(Water, true);
}

void TCorvessa::SheetRowPicked(EncounterSheet& sheet, bool levelList) {
    RunHandler([&] {
        if (levelList)
            sheet.LvlRowPicked();
        else
            sheet.PkmnRowPicked();
        ShowReplaceButtons();
    });
}

void TCorvessa::FishingSpeciesRowPicked() {
    FishingRowPicked(Fishing, false);
}

void TCorvessa::FishingLevelRowPicked() {
    FishingRowPicked(Fishing, true);
}

void TCorvessa::GoodRodSpeciesRowPicked() {
    FishingRowPicked(GoodRod, false);
}

void TCorvessa::GoodRodLevelRowPicked() {
    FishingRowPicked(GoodRod, true);
}

void TCorvessa::OldRodSpeciesRowPicked() {
    FishingRowPicked(OldRod, false);
}

void TCorvessa::OldRodLevelRowPicked() {
    FishingRowPicked(OldRod, true);
}

void TCorvessa::FishingRowPicked(EncounterSheet& sheet, bool levelList) {
    RunHandler([this, &sheet, levelList] {
        for (EncounterSheet* other : {&Fishing, &GoodRod, &OldRod}) {
            if (other != &sheet)
                other->ClearSelection();
        }
        if (levelList)
            sheet.LvlRowPicked();
        else
            sheet.PkmnRowPicked();
        ShowReplaceButtons();
    });
}

RomDocument::Table TCorvessa::FishingTableSelected() const {
    if (GoodRod.SelectedSlot() >= 0)
        return RomDocument::Table::GoodRod;
    if (OldRod.SelectedSlot() >= 0)
        return RomDocument::Table::OldRod;
    return RomDocument::Table::Fishing;
}

EncounterSheet& TCorvessa::SheetOf(RomDocument::Table table) {
    switch (table) {
    case RomDocument::Table::Land:
        return Land;
    case RomDocument::Table::Water:
        return Water;
    case RomDocument::Table::GoodRod:
        return GoodRod;
    case RomDocument::Table::OldRod:
        return OldRod;
    case RomDocument::Table::Fishing:
        break;
    }
    return Fishing;
}

void TCorvessa::ReplaceOn(RomDocument::Table table) {
    RunHandler([this, table] {
        const EncounterSheet& sheet = SheetOf(table);
        const std::optional<corvessa::EncounterSlot> replacement = sheet.Replacement();
        if (replacement)
            Doc.ReplaceSlot(table, sheet.SelectedSlot(), *replacement);
    });
}

void TCorvessa::LandReplaceClicked() {
    ReplaceOn(RomDocument::Table::Land);
}

void TCorvessa::WaterReplaceClicked() {
    ReplaceOn(RomDocument::Table::Water);
}

void TCorvessa::FishingReplaceClicked() {
    ReplaceOn(FishingTableSelected());
}

void TCorvessa::RateMovedOn(RomDocument::Table table) {
    RunHandler([this, table] {
        if (!DataLoaded)
            return;
        EncounterSheet& sheet = SheetOf(table);
        // A drag, from press to release, is one step; each key press is one.
        const int drag = sheet.Controls.RateTrack->isSliderDown() ? RateDrags : 0;
        try {
            Doc.MoveRate(table, sheet.RatePosition(), drag);
        } catch (...) {
            // A move the tables refuse changed nothing: the slider shows the rate they hold.
            sheet.ShowEditedRate();
            throw;
        }
    });
}

void TCorvessa::RateSliderPressed() {
    RunHandler([this] { ++RateDrags; });
}

void TCorvessa::LandRateMoved() {
    RateMovedOn(RomDocument::Table::Land);
}

void TCorvessa::WaterRateMoved() {
    RateMovedOn(RomDocument::Table::Water);
}
