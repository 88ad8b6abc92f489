#include "corvessa.h"

#include "open_rom_dialog.h"
#include "save_rom_dialog.h"
#include "tables/image_tables.h"
#include "ui_Main.h"

#include <QCloseEvent>
#include <QSignalBlocker>

namespace {

// The first map with a land, water or Super Rod table, or -1 for none.
int FirstMapWithTables(const corvessa::RomImage& image) {
    int first = -1;
    for (const corvessa::EncounterTable& table : corvessa::ReadImageTables(image).Tables) {
        for (int map : table.Maps) {
            if (first < 0 || map < first)
                first = map;
        }
    }
    return first;
}

} // namespace

void TCorvessa::OpenChosen() {
    RunHandler([this] {
        if (!SettleUnsavedChanges())
            return;
        // Made at each Open, not with the window: building it is a third of the start-up.
        const std::optional<QString> fileName = AskRomFileName(this);
        if (fileName)
            OpenRomFile(*fileName);
    });
}

void TCorvessa::OpenRomFile(const QString& fileName, const QString& symbolFile) {
    LoadRomFile(fileName, symbolFile, -1);
}

void TCorvessa::LoadRomFile(const QString& fileName, const QString& symbolFile, int map) {
    RunHandler([this, &fileName, &symbolFile, map] {
        Doc.Load(fileName, symbolFile);
        // A refused image shows no map; RomLoaded says why.
        if (!Doc.Rom().Layout().Usable())
            return;
        const int shown = map >= 0 ? map : FirstMapWithTables(Doc.Rom());
        const QSignalBlocker quiet(Form->MapCombo);
        Form->MapCombo->setCurrentIndex(shown);
        if (shown >= 0)
            Doc.ShowMap(quint8(shown), RomDocument::ShownSteps::Keep);
    });
}

void TCorvessa::SaveChosen() {
    RunHandler([this] { SaveRom(); });
}

void TCorvessa::SaveAsChosen() {
    RunHandler([this] {
        const std::optional<QString> fileName = AskSaveRomFileName(this, Doc.RomFileName());
        if (fileName)
            SaveRomAs(*fileName);
    });
}

void TCorvessa::ReloadChosen() {
    RunHandler([this] {
        if (SettleUnsavedChanges())
            ReloadRom();
    });
}

void TCorvessa::ReloadRom() {
    // A symbol file the user chose stays in use, and the map shown stays shown.
    LoadRomFile(Doc.RomFileName(), Doc.SymbolFileName(), Doc.ShownMap());
}

void TCorvessa::ExitChosen() {
    // Closing asks about unsaved changes, whichever way the window is closed.
    close();
}

void TCorvessa::MapPicked() {
    RunHandler([this] {
        const int map = Form->MapCombo->currentIndex();
        if (map < 0 || ChangeMap(quint8(map)))
            return;
        // Cancel: the drop-down names the map that the sheets still show.
        const QSignalBlocker quiet(Form->MapCombo);
        Form->MapCombo->setCurrentIndex(Doc.ShownMap());
    });
}

bool TCorvessa::ChangeMap(quint8 map) {
    // Unmodified, the shown map has no steps to keep or drop.
    RomDocument::ShownSteps steps = RomDocument::ShownSteps::Keep;
    if (Doc.IsModified()) {
        const QMessageBox::StandardButton answer = AskSaveChanges();
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::No)
            steps = RomDocument::ShownSteps::Drop;
    }
    Doc.ShowMap(map, steps);
    return true;
}

void TCorvessa::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    RunHandler([this, &mayClose] { mayClose = SettleUnsavedChanges(); });
    event->setAccepted(mayClose);
}

bool TCorvessa::SettleUnsavedChanges() {
    if (!Doc.HasUnsavedSteps())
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

bool TCorvessa::SaveRom() {
    return SaveAnsweringChanges(
        [this](const std::function<bool()>& mayOverwrite) { return Doc.Save(mayOverwrite); });
}

bool TCorvessa::SaveRomAs(const QString& fileName) {
    return SaveAnsweringChanges([this, &fileName](const std::function<bool()>& mayOverwrite) {
        return Doc.SaveAs(fileName, mayOverwrite);
    });
}

bool TCorvessa::SaveAnsweringChanges(
    const std::function<bool(const std::function<bool()>&)>& save) {
    bool reload = false;
    const bool saved = save([this, &reload] {
        const ChangedOnDisk answer = AskOverwrite();
        reload = answer == ChangedOnDisk::Reload;
        return answer == ChangedOnDisk::Overwrite;
    });
    // Reload takes the other program's change over the edits, once nothing was written.
    if (reload)
        ReloadRom();
    return saved;
}
