/*
 * Names the application, sets its icon, then builds the main window, shows it and opens any start
 * file. The caller must keep the returned window alive while the event loop runs.
 */
#include "app_start.h"

#include "corvessa.h"
#include "start_file.h"

#include <QApplication>
#include <QIcon>

void PrepareApplication() {
    QApplication::setApplicationName(QStringLiteral("Corvessa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvessa"));
    QApplication::setApplicationVersion(QStringLiteral(CORVESSA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvessa.ico")));
}

std::unique_ptr<TCorvessa> ShowMainWindow(const QStringList& arguments) {
    auto window = std::make_unique<TCorvessa>();
    window->setWindowIcon(QApplication::windowIcon());
    window->show();
    OpenStartFile(*window, arguments);
    return window;
}
