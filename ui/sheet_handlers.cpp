/*
 * Shows the current map's encounter tables on five sheets (Land, Water, Fishing, Good Rod, Old
 * Rod) and routes row picks, Replace clicks and rate slider moves to the document, each handler
 * inside RunHandler. ShowMapTables resets every sheet, shows offsets and the fishing note, then
 * either the no-data label or the tabs, and fills the lists. DataLoaded is false from the reset
 * until the very end, and RateMovedOn does nothing while it is false. Fishing picks clear the
 * other two fishing lists, so FishingTableSelected can tell from the selections which list the
 * shared offset, note and Replace button follow.
 */
#include "corvessa.h"

#include "maps/map_table.h"
#include "text/byte_text.h"
#include "ui_Main.h"

#include <QLabel>
#include <QStringList>
#include <utility>

void TCorvessa::ShowMapTables() {
    const corvessa::MapState& map = Doc.CurrentMap();
    Land.Reset();
    Water.Reset();
    Fishing.Reset();
    GoodRod.Reset();
    OldRod.Reset();
    Form->NoDataLabel->hide();
    // On the no-data path this stays false, so the disabled sliders can never reach MoveRate.
    DataLoaded = false;
    Land.ShowOffset(map.LandOffsetText());
    Water.ShowOffset(map.WaterOffsetText());
    // Runs before the presence check, so a map with no tables still shows the missing-rod note.
    ShowFishingContext();
    // Only the map's own three tables count here; rods found for every map do not make a map show
    // data.
    if (!map.LandPresent() && !map.WaterPresent() && !map.FishingPresent()) {
        ShowNoData();
        // Empty sheets, their chance captions hidden with their rows.
        FillSheets();
        return;
    }
    ShowSheets();
    // Setting the sliders runs their handlers at once; DataLoaded keeps them from editing.
    Land.ShowRate();
    Water.ShowRate();
    FillSheets();
    DataLoaded = true;
}

// Hides the tabs and disables both rate sliders; ShowSheets does not enable them again.
void TCorvessa::ShowNoData() {
    Form->TableTabs->hide();
    Form->NoDataLabel->show();
    Land.Controls.RateTrack->setEnabled(false);
    Water.Controls.RateTrack->setEnabled(false);
}

void TCorvessa::ShowSheets() {
    const corvessa::MapState& map = Doc.CurrentMap();
    const bool fishing = FishingShown();
    Form->TableTabs->show();
    if (fishing)
        Fishing.ShowTab(true);
    if (!map.LandPresent())
        (map.WaterPresent() ? Water : Fishing).Activate();
    Land.ShowTab(map.LandPresent());
    if (map.LandPresent())
        Land.Activate();
    Land.SetEditing(map.LandPresent());
    Water.ShowTab(map.WaterPresent());
    Water.SetEditing(map.WaterPresent());
    Fishing.ShowTab(fishing);
    Fishing.SetEditing(map.FishingPresent());
    // A rod list is editable only when the Fishing tab shows and that rod's table was found.
    const bool good = fishing && Doc.Rods().Has(corvessa::RodKind::Good);
    const bool old = fishing && Doc.Rods().Has(corvessa::RodKind::Old);
    GoodRod.SetEditing(good);
    OldRod.SetEditing(old);
    // The three lists share one species field and one level editor: they edit any list found.
    const bool editing = map.FishingPresent() || good || old;
    Form->FishingSpeciesCombo->setEnabled(editing);
    Form->FishingLevelSpin->setEnabled(editing);
}

bool TCorvessa::FishingShown() const {
    // For a map with only land and no Super Rod found, this is true, so the tab shows the Good and
    // Old Rod lists; with the Super Rod found and no map list, it is false.
    const corvessa::MapState& map = Doc.CurrentMap();
    // Without a Super Rod table, each map with a table says so, beside the rods found.
    return map.FishingPresent() ||
           (!Doc.Rods().Has(corvessa::RodKind::Super) && (map.LandPresent() || map.WaterPresent()));
}

// The offset and the note follow the list whose row is picked: in Red and Blue most Super Rod
// lists serve several maps, and the Old and Good Rod serve every map. A rod that was not found
// is named, with why in the tooltips.
void TCorvessa::ShowFishingContext() {
    const corvessa::RodTables& rods = Doc.Rods();
    // Good Rod wins over Old Rod, and the map's own list is used when neither rod list has a
    // picked row.
    const RomDocument::Table table = FishingTableSelected();
    QString context;
    if (table == RomDocument::Table::Fishing) {
        Fishing.ShowOffset(Doc.CurrentMap().FishingOffsetText());
        QStringList names;
        // FishingShared holds the indexes of the other maps using the same list; each is named by
        // the image.
        for (int other : Doc.CurrentMap().FishingShared)
            names.append(Doc.Rom().MapName(other));
        if (!names.isEmpty())
            context = QStringLiteral("Also used by: ") + names.join(QStringLiteral(", "));
    } else {
        const bool old = table == RomDocument::Table::OldRod;
        Fishing.ShowOffset(corvessa::OffsetText(old ? rods.Offsets.OldRod : rods.Offsets.GoodRod));
        context = QStringLiteral("%1: the same on every map")
                      .arg(old ? QStringLiteral("Old Rod") : QStringLiteral("Good Rod"));
    }
    const std::pair<corvessa::RodKind, QLabel*> captions[] = {
        {corvessa::RodKind::Super, Form->SuperRodCaption},
        {corvessa::RodKind::Good, Form->GoodRodCaption},
        {corvessa::RodKind::Old, Form->OldRodCaption},
    };
    QStringList missing;
    QStringList why;
    // Each caption is relabelled on every call, with " (not found)" and the rod's problem as
    // tooltip where it is missing.
    for (const auto& [kind, caption] : captions) {
        const QString name = kind == corvessa::RodKind::Super  ? QStringLiteral("Super Rod")
                             : kind == corvessa::RodKind::Good ? QStringLiteral("Good Rod")
                                                               : QStringLiteral("Old Rod");
        const bool found = rods.Has(kind);
        caption->setText(found ? name : name + QStringLiteral(" (not found)"));
        caption->setToolTip(found ? QString() : rods.Problem(kind));
        caption->adjustSize();
        if (!found) {
            missing.append(name);
            why.append(QStringLiteral("%1: not found (%2)").arg(name, rods.Problem(kind)));
        }
    }
    // With Good and Old missing and no shared maps, the note is "Not found: Good Rod, Old Rod.";
    // after a shared-maps line it starts on a new line.
    if (!missing.isEmpty())
        context += (context.isEmpty() ? QString() : QStringLiteral("\n")) +
                   QStringLiteral("Not found: %1.").arg(missing.join(QStringLiteral(", ")));
    Form->FishingSharedLabel->setText(context);
    Form->FishingSharedLabel->setToolTip(why.join(QLatin1Char('\n')));
}

// All five lists are filled even when absent; the Replace buttons are set last, from the
// selections after the refill.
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
        // A pick in either list can change whether a slot is selected, so the button follows at
        // once.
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
        // Without this, a Good Rod row left picked would still win in FishingTableSelected after a
        // pick in the map's own list.
        for (EncounterSheet* other : {&Fishing, &GoodRod, &OldRod}) {
            if (other != &sheet)
                other->ClearSelection();
        }
        if (levelList)
            sheet.LvlRowPicked();
        else
            sheet.PkmnRowPicked();
        // The offset and note change with the list just picked.
        ShowFishingContext();
        ShowReplaceButtons();
    });
}

RomDocument::Table TCorvessa::FishingTableSelected() const {
    // A negative slot means no row is picked in that list.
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
    // The Fishing case breaks out of the switch to reach this return, as any value outside the
    // listed ones would.
    return Fishing;
}

void TCorvessa::ReplaceOn(RomDocument::Table table) {
    RunHandler([this, table] {
        const EncounterSheet& sheet = SheetOf(table);
        const std::optional<corvessa::EncounterSlot> replacement = sheet.Replacement();
        // With no replacement from the sheet, nothing is changed; otherwise the picked slot of
        // that table is replaced.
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
    // The shared button acts on whichever fishing list has the picked row.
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
            // Rethrown after restoring the slider, so RunHandler still reports the refusal.
            throw;
        }
    });
}

void TCorvessa::RateSliderPressed() {
    // Counted on press, before the moves of that drag arrive.
    RunHandler([this] { ++RateDrags; });
}

void TCorvessa::LandRateMoved() {
    RateMovedOn(RomDocument::Table::Land);
}

void TCorvessa::WaterRateMoved() {
    RateMovedOn(RomDocument::Table::Water);
}
