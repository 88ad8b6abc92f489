#include "corvessa.h"

#include "open_rom_dialog.h"
#include "ui_Main.h"

// File > Open Symbol File...: a ROM hack's tables found with its build's symbol file.

void TCorvessa::AddSymbolFileCommand() {
    OpenSymbolFile1 = new QAction(tr("Open S&ymbol File..."), Form->File1);
    OpenSymbolFile1->setObjectName(QStringLiteral("OpenSymbolFile1"));
    OpenSymbolFile1->setEnabled(false);
    Form->File1->insertAction(Form->Save1, OpenSymbolFile1);
    connect(OpenSymbolFile1, &QAction::triggered, this, &TCorvessa::OpenSymbolFile1Click);
}

void TCorvessa::OpenSymbolFile1Click() {
    RunHandler([this] {
        // The tables may move: the image is read again, so the edits are settled first.
        if (Doc.RomFileName().isEmpty() || !SettleUnsavedChanges())
            return;
        const std::optional<QString> symbolFile = AskSymbolFileName(this);
        if (!symbolFile)
            return;
        OpenRomFile(Doc.RomFileName(), *symbolFile);
    });
}
