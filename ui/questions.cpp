/*
 * Asks the user the two questions of saving: whether to save changes before going on, and what to
 * do when the file changed on disk since it was opened. When an answerer function is set on the
 * window, its answer is returned and no box is shown.
 */
#include "corvessa.h"

#include <QPushButton>

QMessageBox::StandardButton TCorvessa::AskSaveChanges() {
    if (SaveChangesAnswerer)
        return SaveChangesAnswerer();
    // Esc and the box's close button answer Cancel.
    return QMessageBox::question(this, QStringLiteral("Corvessa"), QStringLiteral("Save changes?"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::Yes);
}

TCorvessa::ChangedOnDisk TCorvessa::AskOverwrite() {
    if (OverwriteAnswerer)
        return OverwriteAnswerer();
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Corvessa"),
        QStringLiteral("The file has changed on disk since it was opened. Overwrite it?"),
        QMessageBox::Cancel, this);
    const QPushButton* overwrite =
        box.addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
    const QPushButton* reload = box.addButton(QStringLiteral("Reload"), QMessageBox::ResetRole);
    // Losing either side's change takes a deliberate click: Enter and Esc keep both.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return ChangedOnDisk::Overwrite;
    // Cancel, Esc and the box's close button all end on the Cancel button, which is neither of the
    // added buttons, so each of them answers Cancel.
    return box.clickedButton() == reload ? ChangedOnDisk::Reload : ChangedOnDisk::Cancel;
}
