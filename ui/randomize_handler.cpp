/*
 * Adds Edit > Randomize... and runs the whole randomize: the dialog draws from a copy of the open
 * image, and the drawn image becomes one undoable step of the document. Then a summary box is
 * shown that can save a spoiler log. Each of these bodies runs through RunHandler, which shows any
 * error it throws.
 */
#include "corvessa.h"

#include "open_rom_dialog.h"
#include "randomize_dialog.h"
#include "randomizer.h"
#include "rom/save_file.h"
#include "spoiler_log.h"
#include "ui_Main.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

void TCorvessa::AddRandomizeCommand() {
    QMenu* edit = EditMenu();
    RandomizeAction = edit->addAction(tr("Rando&mize..."));
    RandomizeAction->setObjectName(QStringLiteral("RandomizeAction"));
    RandomizeAction->setEnabled(false);
    connect(RandomizeAction, &QAction::triggered, this, &TCorvessa::RandomizeChosen);
}

void TCorvessa::RandomizeChosen() {
    RunHandler([this] {
        // The image holds every edit, the shown map's too; a draw that fails
        // changes nothing, and leaves the dialog open.
        const corvessa::RomImage before = Doc.Rom();
        RandomizeDialog dialog(
            [this](const std::function<void()>& body) { RunHandler(body); },
            [this, &before](quint64 seed, const corvessa::RandomizeSettings& settings) {
                return corvessa::Randomize(before, seed, settings, Names);
            },
            this);
        dialog.TakeSpeciesNames(before.NameTable());
        // Cancel leaves the image and the history untouched.
        if (dialog.exec() != QDialog::Accepted)
            return;
        // One step for the whole run; ChangeImage pushes none when no byte differs.
        Doc.ChangeImage(tr("Randomize"), dialog.Result().Image);
        // The game name comes from the image as it was before the draw.
        ShowRandomized(dialog, before.GameName());
    });
}

void TCorvessa::ShowRandomized(const RandomizeDialog& run, const QString& gameName) {
    // What the command line prints of a run, with the log to save, as often as the user asks.
    const corvessa::RandomizeResult& result = run.Result();
    QStringList notes;
    for (const QString& line : result.LeftAlone)
        notes << tr("Left as it is: %1").arg(line);
    notes << result.BannedStaying;
    for (const QString& line : result.NeverStanding)
        notes << InDialogWords(QStringLiteral("--catch-em-all leaves out %1").arg(line));
    QMessageBox box(QMessageBox::Information, tr("Randomize"), corvessa::RunSummary(result),
                    QMessageBox::Ok, this);
    box.setInformativeText(notes.join(QLatin1Char('\n')));
    QPushButton* saveLog = box.addButton(tr("Save &Log..."), QMessageBox::ActionRole);
    saveLog->setObjectName(QStringLiteral("SaveLog1"));
    box.setDefaultButton(QMessageBox::Ok);
    bool saved = false;
    // After Save Log... the box comes back. A cancelled save dialog or a failed write leaves saved
    // false, and the user may try again; any other button ends the loop.
    while (!saved) {
        box.exec();
        if (box.clickedButton() != saveLog)
            return;
        RunHandler([&] {
            const std::optional<QString> fileName =
                AskLogFileName(this, QStringLiteral("randomize-%1.txt").arg(run.Seed()));
            if (!fileName)
                return;
            const QString log = corvessa::SpoilerLog(result, QCoreApplication::applicationVersion(),
                                                     run.Seed(), run.Settings(), gameName, Names);
            corvessa::SaveFileAtomically(*fileName, log.toUtf8());
            saved = true;
        });
    }
}
