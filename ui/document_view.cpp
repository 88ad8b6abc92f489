#include "corvessa.h"

#include "drop_downs.h"
#include "ui_Main.h"

#include <QFileInfo>
#include <QSignalBlocker>

void TCorvessa::BindDocument() {
    connect(&Doc, &RomDocument::Loaded, this, &TCorvessa::RomLoaded);
    connect(&Doc, &RomDocument::FileNameChanged, this,
            [this] { RunHandler([this] { ShowFileInTitle(); }); });
    // The stack's clean state is the file's content: its change moves the modified mark.
    connect(&Doc.Steps(), &QUndoStack::cleanChanged, this,
            [this] { RunHandler([this] { ShowFileInTitle(); }); });
    // No error may cross a signal's frame: each redraw runs as a handler does.
    connect(&Doc, &RomDocument::MapShown, this,
            [this] { RunHandler([this] { ShowMapTables(); }); });
    connect(&Doc, &RomDocument::RateChanged, this, &TCorvessa::RateChanged);
    connect(&Doc, &RomDocument::SlotsChanged, this, &TCorvessa::SlotsChanged);
    connect(&Doc, &RomDocument::StepShown, this, &TCorvessa::StepShown);
    connect(&Doc, &RomDocument::RodChanged, this, &TCorvessa::RodChanged);
}

void TCorvessa::RomLoaded() {
    RunHandler([this] {
        const corvessa::ImageLayout& layout = Doc.Rom().Layout();
        // Without a table found, nothing of the image is shown, edited or saved.
        const bool usable = layout.Usable();
        Form->SaveAction->setEnabled(usable);
        Form->SaveAsAction->setEnabled(usable);
        Form->ReloadAction->setEnabled(true);
        RandomizeAction->setEnabled(usable);
        FindSpeciesAction->setEnabled(usable);
        OpenSymbolFileAction->setEnabled(true);
        Form->MapCombo->setEnabled(usable);
        NameMaps(Form->MapCombo, Doc.Rom());
        ShowSpeciesNames();
        // Where the image's own names could not be read, it tells why English ones stand in.
        QStringList notes = layout.Notes;
        if (const QString names = Doc.Rom().NameTable().NamesNote(); !names.isEmpty())
            notes << names;
        ShowGameLabel(usable ? GameLabel(Doc.Rom()) : layout.Refusal, notes);
        ShowFileInTitle();
        if (!usable) {
            ShowRefused();
            ShowError(layout.Refusal);
        }
    });
}

void TCorvessa::ShowGameLabel(const QString& text, const QStringList& notes) {
    QLabel* label = Form->GameNameLabel;
    // The label keeps to the form: it ends where the sheets end.
    const int width = Form->TableTabs->geometry().right() + 1 - label->x();
    label->resize(width, label->height());
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width));
    label->setToolTip((QStringList{text} + notes).join(QLatin1Char('\n')));
}

void TCorvessa::ShowRefused() {
    const QSignalBlocker quiet(Form->MapCombo);
    Form->MapCombo->setCurrentIndex(-1);
    ShowMapTables();
    Form->NoDataLabel->hide();
}

void TCorvessa::ShowFileInTitle() {
    const QString fileName = Doc.RomFileName();
    setWindowFilePath(fileName);
    // Spelt out rather than left to the platform, which would add the program's name only
    // where the application names itself, and with its own dash.
    setWindowTitle(
        fileName.isEmpty()
            ? QStringLiteral("Corvessa")
            : QStringLiteral("%1[*] \u2014 Corvessa").arg(QFileInfo(fileName).fileName()));
    setWindowModified(Doc.HasUnsavedSteps());
}

void TCorvessa::RateChanged(RomDocument::Table table) {
    RunHandler([this, table] { SheetOf(table).ShowEditedRate(); });
}

void TCorvessa::SlotsChanged(RomDocument::Table table) {
    RunHandler([this, table] {
        SheetOf(table).ShowEditedRate();
        FillSheets();
    });
}

void TCorvessa::StepShown(RomDocument::Table table, int slot) {
    RunHandler([this, table, slot] {
        EncounterSheet& sheet = SheetOf(table);
        sheet.Activate();
        if (slot >= 0)
            sheet.PickSlot(slot);
        ShowFishingContext();
        ShowReplaceButtons();
    });
}

void TCorvessa::RodChanged(RomDocument::Table table, int slot) {
    RunHandler([this, table, slot] {
        GoodRod.FillLists();
        OldRod.FillLists();
        // The step's entry is shown selected, on the sheet that holds it, where it is shown.
        if (!FishingShown())
            return;
        Fishing.Activate();
        EncounterSheet& sheet = SheetOf(table);
        for (EncounterSheet* other : {&Fishing, &GoodRod, &OldRod}) {
            if (other != &sheet)
                other->ClearSelection();
        }
        sheet.PickSlot(slot);
        ShowFishingContext();
        ShowReplaceButtons();
    });
}
