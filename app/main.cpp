#include "corvessa.h"
#include "start_file.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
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
