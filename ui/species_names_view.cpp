#include "corvessa.h"

#include "drop_downs.h"
#include "ui_Main.h"

#include <QMenu>

void TCorvessa::AddViewMenu() {
    Form->MainMenu1->addMenu(Form->View1);
    connect(Form->EnglishNames1, &QAction::triggered, this, &TCorvessa::EnglishNames1Click);
}

void TCorvessa::EnglishNames1Click() {
    RunHandler([this] {
        // Kept for this run only: no setting is written.
        Names = Form->EnglishNames1->isChecked() ? corvessa::NameChoice::English
                                                 : corvessa::NameChoice::Image;
        ShowSpeciesNames();
        UpdatePkmn();
    });
}

void TCorvessa::ShowSpeciesNames() {
    const corvessa::SpeciesNameTable& names = Doc.Rom().NameTable();
    for (QComboBox* combo : {Form->LandPkmnCombo1, Form->WaterPkmnCombo1, Form->FishingPkmnCombo1})
        NameSpecies(combo, names, Names);
}
