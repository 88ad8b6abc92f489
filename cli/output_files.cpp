/*
 * Refuses a command line whose outputs would land on one of its inputs or on each other, before
 * anything is read or written. CheckOutputs compares each output not given as "-" with each such
 * input and each earlier output through SameFile. SameFile compares file identities when both
 * names exist, and the place each would be made when neither does.
 */
#include "output_files.h"

#include "cli_error.h"
#include "rom/rom_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace corvessa {

namespace {

// The file a name reaches, through any symbolic link, or nothing when there is none yet.
std::optional<QString> Identity(const QString& fileName) {
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return std::nullopt;
    // Device and inode together name one file: st_dev 2049 and st_ino 131 give "2049:131", so a
    // hard link and its other name compare equal.
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
#else
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    return canonical.isEmpty() ? std::nullopt : std::optional(canonical);
#endif
}

// Where a file not made yet would go: its folder as the system resolves it, and its name.
QString PlaceOf(const QString& fileName) {
    const QFileInfo info(fileName);
    // This is empty when the folder itself does not exist yet; cleanPath then still folds
    // spellings such as "a/./b" into one.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/') +
           info.fileName();
}

} // namespace

bool SameFile(const QString& a, const QString& b) {
    const auto first = Identity(a);
    const auto second = Identity(b);
    if (first && second)
        return *first == *second;
    // When one name exists and the other does not, they are different files; only when both are
    // missing does the would-be place decide.
    return !first && !second && PlaceOf(a) == PlaceOf(b);
}

void CheckOutputs(const QStringList& inputs, const QStringList& outputs) {
    const auto named = [](const QString& fileName) { return !RomFile::IsStandardInput(fileName); };
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const QString& output = outputs[i];
        if (!named(output))
            continue;
        for (const QString& input : inputs) {
            if (named(input) && SameFile(output, input))
                throw UsageError(
                    QStringLiteral("\"%1\" is \"%2\": the output would replace an input")
                        .arg(output, input));
        }
        // Only earlier outputs are compared, so each pair is checked once.
        for (qsizetype j = 0; j < i; ++j) {
            if (named(outputs[j]) && SameFile(output, outputs[j]))
                throw UsageError(QStringLiteral("\"%1\" is \"%2\": two outputs would be one file")
                                     .arg(output, outputs[j]));
        }
    }
}

} // namespace corvessa
