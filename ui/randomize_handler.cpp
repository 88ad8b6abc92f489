#include "corvessa.h"

#include "randomize_dialog.h"
#include "randomizer.h"
#include "ui_Main.h"

#include <QMenu>

void TCorvessa::AddRandomizeCommand() {
    QMenu* edit = EditMenu();
    Randomize1 = edit->addAction(tr("Rando&mize..."));
    Randomize1->setObjectName(QStringLiteral("Randomize1"));
    Randomize1->setEnabled(false);
    connect(Randomize1, &QAction::triggered, this, &TCorvessa::Randomize1Click);
}

void TCorvessa::Randomize1Click() {
    RunHandler([this] {
        RandomizeDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const quint64 seed = dialog.Seed();
        const corvessa::RandomizeSettings settings = dialog.Settings();
        // The shown map's edits count, as Yes at a map change keeps them; a draw that fails
        // changes nothing.
        const corvessa::RomImage before = Doc.ImageAsSaved();
        Doc.ChangeImage(tr("Randomize"), corvessa::Randomize(before, seed, settings).Image);
    });
}
