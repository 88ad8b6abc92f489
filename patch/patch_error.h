#pragma once

#include <QString>
#include <stdexcept>

namespace corvessa {

// Which input a patch error is about: the patch itself, the image it is applied to or made
// from (the source), or the edited image (the target).
enum class PatchFault { Patch, Source, Target };

// A patch that cannot be read or applied, or an image too large for one; nothing was made.
class PatchError : public std::runtime_error {
  public:
    PatchError(PatchFault fault, const QString& message)
        : std::runtime_error(message.toStdString()), Fault(fault), Message(message) {}

    PatchFault fault() const { return Fault; }
    QString message() const { return Message; }

  private:
    PatchFault Fault;
    QString Message;
};

// "damaged patch: " and the reason, about the patch.
[[noreturn]] void ThrowDamaged(const QString& reason);

} // namespace corvessa
