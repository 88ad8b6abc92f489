/*
 * Finds the first command-line argument that is not an option, honouring "--", and opens it in the
 * main window if there is one.
 */
#include "start_file.h"

#include "corvessa.h"

#include <QFileInfo>

QString StartFile(const QStringList& arguments) {
    bool optionsEnded = false;
    // mid(1) skips the program's name. For example {"corvessa", "-x", "--", "-a.gb"} skips "-x" as
    // an option, ends options at "--" and returns the absolute path of "-a.gb".
    for (const QString& argument : arguments.mid(1)) {
        if (argument.isEmpty())
            continue;
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')))
            return QFileInfo(argument).absoluteFilePath(); // as the open dialog names it
    }
    return {};
}

void OpenStartFile(TCorvessa& window, const QStringList& arguments) {
    const QString fileName = StartFile(arguments);
    if (!fileName.isEmpty())
        window.OpenRomFile(fileName);
}
