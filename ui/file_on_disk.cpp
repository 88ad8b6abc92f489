#include "corvessa.h"

#include "core_error.h"

#include <QPushButton>

bool TCorvessa::WriteImage() {
    bool changedOnDisk = false;
    try {
        Image.WriteRomFile(RomFileName, OnDisk);
    } catch (const corvessa::FileChangedError&) {
        changedOnDisk = true; // nothing was written
    }
    // Another program's change is thrown away only when the user says so.
    if (changedOnDisk) {
        if (!AskOverwrite())
            return false;
        Image.WriteRomFile(RomFileName);
    }
    OnDisk = Image.Data();
    return true;
}

bool TCorvessa::AskOverwrite() {
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Corvessa"),
        QStringLiteral("The file has changed on disk since it was opened. Overwrite it?"),
        QMessageBox::Cancel, this);
    const QPushButton* overwrite =
        box.addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
    // Losing the other change takes a deliberate click: Enter and Esc keep it.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == overwrite;
}
