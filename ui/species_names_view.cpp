/*
 * Switches species names between the image's own and English from the View menu, then renames the
 * three species drop-downs and refills every sheet.
 */
#include "corvessa.h"

#include "drop_downs.h"
#include "ui_Main.h"

#include <QMenu>

void TCorvessa::AddViewMenu() {
    Form->MainMenuBar->addMenu(Form->ViewMenu);
    connect(Form->EnglishNamesAction, &QAction::triggered, this, &TCorvessa::EnglishNamesChosen);
}

void TCorvessa::EnglishNamesChosen() {
    RunHandler([this] {
        // Kept for this run only: no setting is written.
        Names = Form->EnglishNamesAction->isChecked() ? corvessa::NameChoice::English
                                                      : corvessa::NameChoice::Image;
        // The drop-downs are renamed before the sheets refill, so both use the new choice.
        ShowSpeciesNames();
        FillSheets();
    });
}

void TCorvessa::ShowSpeciesNames() {
    const corvessa::SpeciesNameTable& names = Doc.Rom().NameTable();
    for (QComboBox* combo :
         {Form->LandSpeciesCombo, Form->WaterSpeciesCombo, Form->FishingSpeciesCombo})
        NameSpecies(combo, names, Names);
}
