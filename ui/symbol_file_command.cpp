#include "corvessa.h"

#include "open_rom_dialog.h"
#include "ui_Main.h"

// File > Open Symbol File...: a ROM hack's tables found with its build's symbol file.

void TCorvessa::AddSymbolFileCommand() {
    OpenSymbolFileAction = new QAction(tr("Open S&ymbol File..."), Form->FileMenu);
    OpenSymbolFileAction->setObjectName(QStringLiteral("OpenSymbolFileAction"));
    OpenSymbolFileAction->setEnabled(false);
    Form->FileMenu->insertAction(Form->SaveAction, OpenSymbolFileAction);
    connect(OpenSymbolFileAction, &QAction::triggered, this, &TCorvessa::OpenSymbolFileChosen);
}

void TCorvessa::OpenSymbolFileChosen() {
    RunHandler([this] {
        // The tables may move: the image is read again, so the edits are settled first.
        if (Doc.RomFileName().isEmpty() || !SettleUnsavedChanges())
            return;
        const std::optional<QString> symbolFile = AskSymbolFileName(this);
        if (!symbolFile)
            return;
        LoadRomFile(Doc.RomFileName(), *symbolFile, Doc.ShownMap());
    });
}
