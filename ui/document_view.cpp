#include "corvessa.h"

#include "ui_Main.h"

void TCorvessa::BindDocument() {
    connect(&Doc, &RomDocument::Loaded, this, &TCorvessa::RomLoaded);
    // No error may cross a signal's frame: each redraw runs as a handler does.
    connect(&Doc, &RomDocument::MapShown, this, [this] { RunHandler([this] { LoadPkmn(); }); });
    connect(&Doc, &RomDocument::RateChanged, this, &TCorvessa::RateChanged);
    connect(&Doc, &RomDocument::SlotsChanged, this, &TCorvessa::SlotsChanged);
    connect(&Doc, &RomDocument::RodChanged, this, &TCorvessa::RodChanged);
}

void TCorvessa::RomLoaded() {
    RunHandler([this] {
        Form->Save1->setEnabled(true);
        Randomize1->setEnabled(true);
        FindSpecies1->setEnabled(true);
        Form->MapCombo1->setEnabled(true);
        Form->Gload->setText(GameLabel(Doc.Rom()));
        Form->Gload->adjustSize();
    });
}

void TCorvessa::RateChanged(RomDocument::Table table) {
    RunHandler([this, table] { SheetOf(table).ShowEditedRate(); });
}

void TCorvessa::SlotsChanged(RomDocument::Table table) {
    RunHandler([this, table] {
        SheetOf(table).ShowEditedRate();
        UpdatePkmn();
    });
}

void TCorvessa::RodChanged(RomDocument::Table table, int slot) {
    RunHandler([this, table, slot] {
        GoodRod.FillLists();
        OldRod.FillLists();
        // The step's entry is shown selected, on the sheet that holds it, where it is shown.
        if (!Doc.CurrentMap().FishingPresent())
            return;
        Fishing.Activate();
        SheetOf(table).Controls.PkmnBox->setCurrentRow(slot);
    });
}
