/*
 * Opens files for reading with one form of error: each failure throws CoreError with the same
 * "Unable to open file" message, the file's name and a reason.
 */
#include "rom/file_reading.h"

#include "core_error.h"

#include <QFileInfo>

namespace corvessa {

void OpenToRead(QFile& file, const QString& fileName, QIODevice::OpenMode mode) {
    const QString message = QStringLiteral("Unable to open file \"%1\"").arg(fileName);
    // The empty name and the folder are refused before QFile is asked, so their reasons are fixed
    // words and not the system's.
    if (fileName.isEmpty())
        throw CoreError(message, fileName, QStringLiteral("empty file name"));
    if (QFileInfo(fileName).isDir())
        throw CoreError(message, fileName, QStringLiteral("Is a directory"));
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly | mode))
        throw CoreError(message, fileName, file.errorString());
}

void OpenStandardInput(QFile& file) {
    // Descriptor 0 is standard input, opened read-only and unbuffered; QFile's error string gives
    // the reason on failure.
    if (!file.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw CoreError(QStringLiteral("Unable to open file \"-\""), StandardInputName,
                        file.errorString());
}

} // namespace corvessa
