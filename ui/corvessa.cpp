#include "corvessa.h"

TCorvessa::TCorvessa(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Corvessa"));
    setWindowTitle(QStringLiteral("Corvessa"));
}
