#pragma once

#include <QString>
#include <stdexcept>

namespace corvessa {

// The one error type of the core: it carries the text the user is shown, and where known the
// file it concerns and the system's reason, for tools that print more than the window does.
class CoreError : public std::runtime_error {
  public:
    explicit CoreError(const QString& message, const QString& fileName = QString(),
                       const QString& reason = QString())
        : std::runtime_error(message.toStdString()), Message(message), File(fileName), Why(reason) {
    }

    QString message() const { return Message; }
    QString FileName() const { return File; }
    QString Reason() const { return Why; }

  private:
    QString Message;
    QString File;
    QString Why;
};

// The file no longer holds the bytes it held when it was read (or last written): nothing was
// written, so that a change made meanwhile by someone else is not lost.
class FileChangedError : public CoreError {
  public:
    explicit FileChangedError(const QString& fileName)
        : CoreError(QStringLiteral("The file has changed on disk since it was read; "
                                   "it was not written"),
                    fileName) {}
};

// Another program holds the file's lock, and the writer would not wait for it: nothing was
// written.
class FileLockedError : public CoreError {
  public:
    FileLockedError(const QString& fileName, const QString& lockName, qint64 holder)
        : CoreError(
              QStringLiteral("Locked by process %1 (lock file \"%2\")").arg(holder).arg(lockName),
              fileName) {}
};

} // namespace corvessa
