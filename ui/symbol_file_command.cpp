#include "corvessa.h"

#include "layout/build_symbols.h"
#include "layout/symbol_file.h"
#include "open_rom_dialog.h"
#include "ui_Main.h"

#include <QFileInfo>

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
        // A file from another build would lead into other bytes: the image stays as it was read.
        const corvessa::SymbolFile symbols = corvessa::SymbolFile::Read(*symbolFile);
        if (const std::optional<QString> note = corvessa::OtherBuildNote(
                Doc.Rom().Data(), symbols, QFileInfo(*symbolFile).fileName())) {
            QMessageBox::warning(this, QStringLiteral("Corvessa"),
                                 *note + QStringLiteral(".\nThe tables stay as they were found."),
                                 QMessageBox::Ok);
            return;
        }
        OpenRomFile(Doc.RomFileName(), *symbolFile);
    });
}
