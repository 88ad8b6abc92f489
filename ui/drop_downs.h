#pragma once

#include "species/species_names.h"

#include <optional>

class QComboBox;
class QString;

namespace corvessa {
class RomImage;
}

// The 255 map names, item k being map number k; the user picks, never types.
void FillMapDropDown(QComboBox* combo);
// Renames the items as image names its maps.
void NameMaps(QComboBox* combo, const corvessa::RomImage& image);
// The species names, English at first, item k being species index k. The user may type a
// name, the shown one or the other: the selected index then follows the text, and is -1
// while the text names no species.
void FillSpeciesDropDown(QComboBox* combo);
// Renames the items by names, as choice says; a typed name is then looked up in names.
void NameSpecies(QComboBox* combo, const corvessa::SpeciesNameTable& names,
                 corvessa::NameChoice choice);
// The species index text names in combo, filled by FillSpeciesDropDown: its image's name or
// the English one, ignoring case.
std::optional<int> TypedSpecies(const QComboBox* combo, const QString& text);
