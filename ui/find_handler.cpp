#include "corvessa.h"

#include "find_species_dialog.h"
#include "ui_Main.h"

#include <QListWidget>
#include <QMenu>

void TCorvessa::AddFindCommand() {
    QMenu* edit = EditMenu();
    FindSpeciesAction = new QAction(tr("&Find Species..."), edit);
    FindSpeciesAction->setObjectName(QStringLiteral("FindSpeciesAction"));
    FindSpeciesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FindSpeciesAction->setEnabled(false);
    edit->insertAction(RandomizeAction, FindSpeciesAction);
    connect(FindSpeciesAction, &QAction::triggered, this, &TCorvessa::FindSpeciesChosen);
}

void TCorvessa::FindSpeciesChosen() {
    RunHandler([this] {
        // The image holds every edit, the shown map's too.
        const corvessa::RomImage shown = Doc.Rom();
        FindSpeciesDialog dialog(
            shown, Names, [this](const std::function<void()>& body) { RunHandler(body); }, this);
        // It opens on the species of the row selected on the shown sheet.
        if (const std::optional<int> species = ShownSheet().SelectedSpecies())
            dialog.ShowSpecies(*species);
        if (dialog.exec() == QDialog::Accepted)
            ShowPlace(*dialog.Chosen());
    });
}

EncounterSheet& TCorvessa::ShownSheet() {
    const QWidget* page = Form->TableTabs->currentWidget();
    return page == Land.Controls.Sheet ? Land : page == Water.Controls.Sheet ? Water : Fishing;
}

void TCorvessa::ShowPlace(const corvessa::SpeciesPlace& place) {
    if (!place.OnAMap()) {
        ShowEveryMapRod(place.Kind == corvessa::TableKind::OldRod ? RomDocument::Table::OldRod
                                                                  : RomDocument::Table::GoodRod,
                        place.Slots.first());
        return;
    }
    // A table the shown map reads is shown there, without a map change.
    const int shown = Doc.ShownMap();
    const int map = place.Maps.contains(shown) ? shown : place.Maps.first();
    // Else as a pick in the map drop-down, "Save changes?" first; Cancel leaves all as it was.
    if (map != shown && !ChangeMap(quint8(map)))
        return;
    Form->MapCombo->setCurrentIndex(map);
    EncounterSheet& sheet = place.Kind == corvessa::TableKind::Land    ? Land
                            : place.Kind == corvessa::TableKind::Water ? Water
                                                                       : Fishing;
    sheet.Activate();
    // As a click on the row: the slot shows in the editors.
    sheet.Controls.PkmnBox->setCurrentRow(place.Slots.first());
    sheet.Controls.PkmnBox->setFocus();
}

bool TCorvessa::ShowEveryMapRod(RomDocument::Table table, int slot) {
    // Every map with a Super Rod list shows the rods on its Fishing sheet, or without a Super
    // Rod table every map with a table.
    if (!FishingShown()) {
        int first = -1;
        for (const corvessa::RodList& list : Doc.Rods().SuperRod) {
            for (int map : list.Maps) {
                if (map < Form->MapCombo->count() && (first < 0 || map < first))
                    first = map;
            }
        }
        for (int map = 0; first < 0 && !Doc.Rods().Has(corvessa::RodKind::Super) &&
                          map < Form->MapCombo->count();
             ++map) {
            corvessa::MapState state;
            state.ReadMapBlocks(Doc.Rom(), quint8(map), Doc.Rods());
            if (state.LandPresent() || state.WaterPresent())
                first = map;
        }
        if (first < 0 || !ChangeMap(quint8(first)))
            return false;
        Form->MapCombo->setCurrentIndex(first);
    }
    Fishing.Activate();
    EncounterSheet& sheet = SheetOf(table);
    sheet.Controls.PkmnBox->setCurrentRow(slot);
    sheet.Controls.PkmnBox->setFocus();
    return true;
}
