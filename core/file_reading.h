#pragma once

#include <QFile>
#include <QString>

namespace corvessa {

// Opens file, named fileName, to read, or throws CoreError "Unable to open file" with the
// reason: an empty name, a folder (which QFile opens on some platforms), or the system's.
// Every reader of the program says its failures this one way.
void OpenToRead(QFile& file, const QString& fileName, QIODevice::OpenMode mode = {});

} // namespace corvessa
