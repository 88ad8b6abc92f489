#include "corvessa.h"

#include "open_rom_dialog.h"
#include "ui_Main.h"

#include <QCloseEvent>

void TCorvessa::Open1Click() {
    RunHandler([this] {
        if (!SettleUnsavedChanges())
            return;
        // Made at each Open, not with the window: building it is a third of the start-up.
        const std::optional<QString> fileName = AskRomFileName(this);
        if (fileName)
            OpenRomFile(*fileName);
    });
}

void TCorvessa::OpenRomFile(const QString& fileName) {
    RunHandler([this, &fileName] { LoadRom(fileName); });
}

void TCorvessa::Save1Click() {
    RunHandler([this] { SaveRom(); });
}

void TCorvessa::Exit1Click() {
    // Closing asks about unsaved changes, whichever way the window is closed.
    close();
}

void TCorvessa::MapCombo1Change() {
    RunHandler([this] {
        // On Cancel the drop-down shows the new map, and the sheets still edit the old one.
        const int map = Form->MapCombo1->currentIndex();
        if (map >= 0)
            ChangeMap(quint8(map));
    });
}

bool TCorvessa::ChangeMap(quint8 map) {
    if (IsModified()) {
        const QMessageBox::StandardButton answer = AskSaveChanges();
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes)
            Map.SaveWithFishing(Image);
        else
            DropShownMapSteps();
    }
    LoadPkmn(map);
    return true;
}

void TCorvessa::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    RunHandler([this, &mayClose] { mayClose = SettleUnsavedChanges(); });
    event->setAccepted(mayClose);
}

bool TCorvessa::SettleUnsavedChanges() {
    if (History.isClean())
        return true;
    switch (AskSaveChanges()) {
    case QMessageBox::Yes:
        return SaveRom();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TCorvessa::LoadRom(const QString& fileName) {
    Image.LoadRomFile(fileName);
    OnDisk = Image.Data();
    RomFileName = fileName;
    History.clear();
    ShownAt = 0;
    Form->Save1->setEnabled(true);
    Randomize1->setEnabled(true);
    FindSpecies1->setEnabled(true);
    Form->MapCombo1->setEnabled(true);
    Form->Gload->setText(GameLabel(Image));
    Form->Gload->adjustSize();
    // The sheets now belong to the new image, so no commit can carry the old file's blocks.
    if (Form->MapCombo1->currentIndex() >= 0)
        LoadPkmn(quint8(Form->MapCombo1->currentIndex()));
}

bool TCorvessa::SaveRom() {
    // The fishing list lies apart from the blocks: a map without them still commits it.
    Map.SaveWithFishing(Image);
    if (!WriteImage())
        return false;
    History.setClean();
    ShownAt = History.index();
    return true;
}
