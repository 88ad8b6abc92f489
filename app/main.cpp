#include "corvessa.h"
#include "start_file.h"

#include <QApplication>
#include <QIcon>
#include <csignal>

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
    // Past a file-size limit a save then fails with an error it reports, instead of the signal
    // ending the program with the user's edits in it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvessa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvessa"));
    QApplication::setApplicationVersion(QStringLiteral(CORVESSA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvessa.ico")));
    TCorvessa window;
    window.setWindowIcon(QApplication::windowIcon());
    window.show();
    OpenStartFile(window, QApplication::arguments());
    return QApplication::exec();
}
