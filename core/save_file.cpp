#include "save_file.h"

#include "core_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvessa {

namespace {

QString UnableToCreate(const QString& fileName) {
    return QStringLiteral("Unable to create file \"%1\"").arg(fileName);
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the bytes really go: QSaveFile writes through a symbolic link to what it names.
QString TargetOf(const QString& fileName) {
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// QSaveFile would happily open these and then fail late, or replace a file we may not write.
void CheckCanCreate(const QString& fileName) {
    if (fileName.isEmpty())
        throw CoreError(UnableToCreate(fileName), fileName, QStringLiteral("empty file name"));
    const QFileInfo target(fileName); // follows a symbolic link to what it names
    if (target.isDir())
        throw CoreError(UnableToCreate(fileName), fileName, SystemReason(EISDIR));
    if (target.exists() && !target.isWritable())
        throw CoreError(UnableToCreate(fileName), fileName, SystemReason(EACCES));
}

// The temporary copy goes beside the file, so a folder we may not write is the reason, even
// when the file itself could be written.
[[noreturn]] void ThrowCannotCreate(const QString& fileName, const QString& reason) {
    const QString folder = QFileInfo(TargetOf(fileName)).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        throw CoreError(UnableToCreate(fileName), fileName,
                        QStringLiteral("the folder \"%1\" does not exist").arg(folder));
    throw CoreError(
        UnableToCreate(fileName), fileName,
        QStringLiteral("cannot create a file in the folder \"%1\": %2").arg(folder, reason));
}

// True when fileName holds exactly expected, or no longer exists.
bool StillHolds(const QString& fileName, const QByteArray& expected) {
    QFile file(fileName);
    if (!QFileInfo::exists(fileName))
        return true;
    if (!file.open(QIODevice::ReadOnly))
        throw CoreError(QStringLiteral("Stream read error"), fileName, file.errorString());
    constexpr qint64 Chunk = 1 << 16;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), Chunk);
        if (got < 0)
            throw CoreError(QStringLiteral("Stream read error"), fileName, file.errorString());
        if (got == 0)
            return done == expected.size();
        if (done + got > expected.size() ||
            std::memcmp(buffer.constData(), expected.constData() + done, size_t(got)) != 0)
            return false;
        done += got;
    }
}

} // namespace

void SaveFileAtomically(const QString& fileName, const QByteArray& bytes,
                        const std::optional<QByteArray>& expectedOnDisk) {
    CheckCanCreate(fileName);
    QSaveFile file(fileName);
    // Unbuffered, so that every count we check is what reached the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ThrowCannotCreate(fileName, file.errorString());

    const auto fail = [&file, &fileName](const QString& reason) {
        file.cancelWriting();
        throw CoreError(QStringLiteral("Stream write error"), fileName, reason);
    };
#ifdef Q_OS_UNIX
    // QSaveFile gives the copy the permissions the user has, so as root a read-only file would
    // come back writable: copy the mode bits themselves.
    struct stat original {};
    if (::stat(QFile::encodeName(fileName).constData(), &original) == 0 &&
        ::fchmod(file.handle(), original.st_mode & 07777) != 0)
        fail(SystemReason(errno));
#endif
    // A full disk shows up as a short count with no error, so check each one.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote < 0)
            fail(file.errorString());
        if (wrote == 0)
            fail(SystemReason(ENOSPC));
        done += wrote;
    }
    if (!file.flush())
        fail(file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        fail(SystemReason(errno));
#endif
    if (expectedOnDisk && !StillHolds(fileName, *expectedOnDisk)) {
        file.cancelWriting();
        throw FileChangedError(fileName);
    }
    if (!file.commit())
        throw CoreError(QStringLiteral("Stream write error"), fileName, file.errorString());
}

} // namespace corvessa
