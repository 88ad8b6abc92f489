#pragma once

#include "apply_changes.h"
#include "cli_error.h"

// The message apply refuses changes with, or "no error" when it takes them.
// Changes is the document or its text.
template <typename Changes>
QString ApplyRefusal(const corvessa::RomImage& image, const Changes& changes) {
    try {
        corvessa::ApplyChanges(image, changes);
    } catch (const corvessa::ChangeError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}
