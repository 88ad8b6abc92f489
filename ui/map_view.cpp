/*
 * Adds View > Map to TCorvessa and keeps the map window in step with the main window.
 * AddMapCommand creates the menu action and wires two signals. The document's MapShown signal
 * redraws the picture, and a tab change resets the tints. Each handler body runs through
 * RunHandler. The window is made on its first use and kept after it is closed, so later signals
 * still find it, though the picture is only redrawn while the window is visible.
 */
#include "corvessa.h"

#include "map_window.h"
#include "ui_Main.h"

#include <QMenu>

void TCorvessa::AddMapCommand() {
    QAction* show = Form->ViewMenu->addAction(QStringLiteral("&Map"));
    show->setObjectName(QStringLiteral("MapAction"));
    connect(show, &QAction::triggered, this, &TCorvessa::MapChosen);
    // The map window follows the drop-down and the tab while it is open.
    connect(&Doc, &RomDocument::MapShown, this,
            [this] { RunHandler([this] { ShowMapPicture(); }); });
    connect(Form->TableTabs, &QTabWidget::currentChanged, this,
            [this] { RunHandler([this] { ShowMapMarks(); }); });
}

void TCorvessa::MapChosen() {
    RunHandler([this] {
        if (!Map) {
            Map = new MapWindow(this);
            // Without deletion on close, closing only hides the window, so the Map pointer stays
            // valid and the next View > Map shows the same window again.
            Map->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        ShowMapMarks();
        // The picture is drawn with evenHidden set, because the window is not yet visible at this
        // point and would otherwise be skipped.
        ShowMapPicture(true);
        // Beside the main window, where the screen has room.
        if (!Map->isVisible())
            Map->move(frameGeometry().topRight() + QPoint(8, 0));
        Map->show();
        Map->raise();
        Map->activateWindow();
    });
}

void TCorvessa::ShowMapPicture(bool evenHidden) {
    if (!Map || (!evenHidden && !Map->isVisible()))
        return;
    // An image with no maps passes -1, which MapWindow shows as its "No map is shown." message.
    Map->ShowMap(Doc.Rom(), Doc.Rom().MapCount() > 0 ? Doc.ShownMap() : -1);
}

void TCorvessa::ShowMapMarks() {
    if (!Map)
        return;
    QWidget* tab = Form->TableTabs->currentWidget();
    // Any tab other than Land or Water tints nothing.
    Map->ShowMarks(tab == Form->LandTab    ? MapWindow::Marks::Land
                   : tab == Form->WaterTab ? MapWindow::Marks::Water
                                           : MapWindow::Marks::None);
}
