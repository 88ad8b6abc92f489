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
// The species names, English at first, item k being species index k + 1 (no item for code 0).
// The user may type a name, the shown one or the other, in either kana script: the selected
// item then follows the text, and is -1 while the text names no species.
void FillSpeciesDropDown(QComboBox* combo);
// Renames the items by names, as choice says, one for each of their species; a typed name is
// then looked up in names.
void NameSpecies(QComboBox* combo, const corvessa::SpeciesNameTable& names,
                 corvessa::NameChoice choice);
// The species index text names in combo, filled by FillSpeciesDropDown: its image's name or
// the English one, ignoring case.
std::optional<int> TypedSpecies(const QComboBox* combo, const QString& text);
// The species index the picked item stands for; none while none is picked.
std::optional<int> ShownSpecies(const QComboBox* combo);
// Picks the item of a species index; none picks none.
void ShowSpecies(QComboBox* combo, std::optional<int> species);
QString SpeciesItemText(const QComboBox* combo, int species);
// The names, and through them the species, combo was last given.
const corvessa::SpeciesNameTable& SpeciesNamesOf(const QComboBox* combo);
