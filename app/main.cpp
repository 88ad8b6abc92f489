#include "corvessa.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvessa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvessa"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvessa.ico")));
    TCorvessa window;
    window.setWindowIcon(QApplication::windowIcon());
    window.show();
    return QApplication::exec();
}
