#pragma once

#include "species_names.h"

#include <QCommandLineOption>

namespace corvessa {

class RomImage;
struct Invocation;

// --names WHICH: "image" (the default), the names the image holds, or "english".
QCommandLineOption NamesOption();
// The choice --names gives; a UsageError of usageStatus for any other value.
NameChoice NameChoiceOf(const Invocation& call, int usageStatus = 1);
// The names a command prints species by: the image's own, or the English ones.
SpeciesNameTable ShownNames(const RomImage& image, NameChoice choice);

} // namespace corvessa
