#include "corvessa.h"

#include "randomize_dialog.h"
#include "randomizer.h"
#include "ui_Main.h"

#include <QMenu>

void TCorvessa::AddRandomizeCommand() {
    QMenu* edit = Form->MainMenu1->findChild<QMenu*>(QStringLiteral("Edit1"));
    if (!edit) {
        edit = new QMenu(tr("&Edit"), Form->MainMenu1);
        edit->setObjectName(QStringLiteral("Edit1"));
        Form->MainMenu1->addMenu(edit);
    }
    Randomize1 = edit->addAction(tr("&Randomize..."));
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
        corvessa::RomImage edited = Image;
        if (Modified)
            Map.SavePkmn(edited);
        Image = corvessa::Randomize(edited, seed, settings).Image;
        UnwrittenCommits = true;
        Modified = false;
        if (Form->MapCombo1->currentIndex() >= 0)
            LoadPkmn(quint8(Form->MapCombo1->currentIndex()));
    });
}
