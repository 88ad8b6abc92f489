#pragma once

#include <QFile>
#include <QString>

namespace corvessa {

// What messages call standard input, which a command reads for the file name "-".
inline const QString StandardInputName = QStringLiteral("standard input");

// Opens file, named fileName, to read, or throws CoreError "Unable to open file" with the
// reason: an empty name, a folder (which QFile opens on some platforms), or the system's.
// Every reader of the program says its failures this one way.
void OpenToRead(QFile& file, const QString& fileName, QIODevice::OpenMode mode = {});
// The same for standard input, unbuffered: it can be read only once.
void OpenStandardInput(QFile& file);

} // namespace corvessa
