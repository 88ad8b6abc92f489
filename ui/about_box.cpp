/*
 * Adds a Help menu whose About command shows a box with the version, the licence terms and a man:
 * link to the manual, built inside RunHandler so that a failure becomes an error box.
 */
#include "corvessa.h"

#include "ui_Main.h"

#include <QMenu>
#include <QMenuBar>

void TCorvessa::AddHelpCommands() {
    QMenu* help = Form->MainMenuBar->addMenu(tr("&Help"));
    // Object names let the menu and its action be found with findChild, as the test drivers find
    // the window's other controls.
    help->setObjectName(QStringLiteral("Help1"));
    QAction* about = help->addAction(tr("&About Corvessa"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &TCorvessa::AboutChosen);
}

void TCorvessa::AboutChosen() {
    // RunHandler catches anything the body throws and shows its message in an error box, so the
    // slot never lets an exception escape.
    RunHandler([this] {
        // A man: link opens the manual in the desktop's help viewer; the box's label follows
        // links itself.
        const QString text =
            QStringLiteral(
                "<p><b>Corvessa %1</b></p>"
                "<p>An editor for the wild-encounter tables of Game Boy ROM images.</p>"
                "<p>Copyright (C) 2026 The Corvessa developers</p>"
                "<p>Corvessa is free software under the GNU General Public License, version 3 "
                "or, at your choice, any later version (GPL-3.0-or-later). It comes with no "
                "warranty of any kind, to the extent the law allows.</p>"
                "<p>The manual: <a href=\"man:corvessa(1)\">corvessa(1)</a>, also shown by "
                "<code>man corvessa</code>.</p>")
                .arg(QStringLiteral(CORVESSA_VERSION));
        // %1 was filled from CORVESSA_VERSION, so the box names the build's own version.
        QMessageBox::about(this, tr("About Corvessa"), text);
    });
}
