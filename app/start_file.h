#pragma once

#include <QString>
#include <QStringList>

class TCorvessa;

// The ROM named on the command line (Qt has taken out its own options): the first argument
// after the program's name that is neither empty nor an option, or after "--" the next one.
// Empty when there is none.
QString StartFile(const QStringList& arguments);

// Opens the start file, if any, as File > Open does, with the same error box.
void OpenStartFile(TCorvessa& window, const QStringList& arguments);
