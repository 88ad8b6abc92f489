#pragma once

#include <QString>
#include <stdexcept>

namespace corvessa {

// The one error type of the core: it carries the text the user is shown.
class CoreError : public std::runtime_error {
  public:
    explicit CoreError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}

    QString message() const { return Message; }

  private:
    QString Message;
};

} // namespace corvessa
