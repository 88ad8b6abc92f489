#pragma once

#include "core_error.h"

#include <QString>

namespace corvessa {

// A changes document the image cannot take: each line names the map and the field.
class ChangeError : public CoreError {
  public:
    using CoreError::CoreError;
};

// A command line that names no command, too few files or a map number out of range. Not a
// CoreError: no file is involved, and a catch of the core's errors lets it pass.
class UsageError {
  public:
    explicit UsageError(const QString& message, int status = 1)
        : Message(message), Status(status) {}

    QString message() const { return Message; }
    int status() const { return Status; } // 2 for diff, as diff(1) has it

  private:
    QString Message;
    int Status;
};

} // namespace corvessa
