#pragma once

#include "core_error.h"

namespace corvessa {

// A changes document the image cannot take: each line names the map and the field.
class ChangeError : public CoreError {
  public:
    using CoreError::CoreError;
};

// A command line that names no command, too few files or a map number out of range.
class UsageError : public CoreError {
  public:
    explicit UsageError(const QString& message, int status = 1)
        : CoreError(message), Status(status) {}

    int status() const { return Status; } // 2 for diff, as diff(1) has it

  private:
    int Status;
};

} // namespace corvessa
