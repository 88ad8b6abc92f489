#include "save_file.h"

#include "core_error.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace corvessa {

namespace {

QString UnableToCreate(const QString& fileName) {
    return QStringLiteral("Unable to create file \"%1\"").arg(fileName);
}

// QSaveFile would happily open these and then fail late, or replace a file we may not write.
void CheckCanCreate(const QString& fileName) {
    if (fileName.isEmpty())
        throw CoreError(UnableToCreate(fileName));
    const QFileInfo target(fileName); // follows a symbolic link to what it names
    if (target.isDir() || (target.exists() && !target.isWritable()))
        throw CoreError(UnableToCreate(fileName));
}

} // namespace

void SaveFileAtomically(const QString& fileName, const QByteArray& bytes) {
    CheckCanCreate(fileName);
    QSaveFile file(fileName);
    // Unbuffered, so that every count we check is what reached the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw CoreError(UnableToCreate(fileName));

    const auto fail = [&file]() {
        file.cancelWriting();
        throw CoreError(QStringLiteral("Stream write error"));
    };
    // A full disk shows up as a short count with no error, so check each one.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0)
            fail();
        done += wrote;
    }
    if (!file.flush())
        fail();
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        fail();
#endif
    if (!file.commit())
        throw CoreError(QStringLiteral("Stream write error"));
}

} // namespace corvessa
