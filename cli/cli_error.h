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
    using CoreError::CoreError;
};

} // namespace corvessa
