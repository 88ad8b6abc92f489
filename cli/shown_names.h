#pragma once

#include "species/species_names.h"

#include <QCommandLineOption>

namespace corvessa {

struct Invocation;

// --names WHICH: "image" (the default), the names the image holds, or "english".
QCommandLineOption NamesOption();
// The choice --names gives; a UsageError of usageStatus for any other value.
NameChoice NameChoiceOf(const Invocation& call, int usageStatus = 1);

} // namespace corvessa
