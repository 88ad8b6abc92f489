#include "app_start.h"
#include "corvessa.h"

#include <QApplication>
#include <csignal>

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
    // Past a file-size limit a save then fails with an error it reports, instead of the signal
    // ending the program with the user's edits in it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    PrepareApplication();
    const std::unique_ptr<TCorvessa> window = ShowMainWindow(QApplication::arguments());
    return QApplication::exec();
}
