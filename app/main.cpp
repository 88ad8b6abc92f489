#include "corvessa.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvessa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvessa"));
    TCorvessa window;
    window.show();
    return QApplication::exec();
}
