#include "corvessa.h"

#include "drop_downs.h"
#include "ui_Main.h"

void TCorvessa::BindDocument() {
    connect(&Doc, &RomDocument::Loaded, this, &TCorvessa::RomLoaded);
    // No error may cross a signal's frame: each redraw runs as a handler does.
    connect(&Doc, &RomDocument::MapShown, this, [this] { RunHandler([this] { LoadPkmn(); }); });
    connect(&Doc, &RomDocument::RateChanged, this, &TCorvessa::RateChanged);
    connect(&Doc, &RomDocument::SlotsChanged, this, &TCorvessa::SlotsChanged);
}

void TCorvessa::RomLoaded() {
    RunHandler([this] {
        const corvessa::ImageLayout& layout = Doc.Rom().Layout();
        // Without a table found, nothing of the image is shown, edited or saved.
        const bool usable = layout.Usable();
        Form->Save1->setEnabled(usable);
        Randomize1->setEnabled(usable);
        FindSpecies1->setEnabled(usable);
        OpenSymbolFile1->setEnabled(true);
        Form->MapCombo1->setEnabled(true);
        NameMaps(Form->MapCombo1, Doc.Rom());
        Form->Gload->setText(GameLabel(Doc.Rom()));
        Form->Gload->setToolTip(layout.Notes.join(QLatin1Char('\n')));
        Form->Gload->adjustSize();
        if (!usable)
            ShowError(layout.Refusal);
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
