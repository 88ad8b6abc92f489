#pragma once

class QComboBox;

namespace corvessa {
class RomImage;
}

// The 255 map names, item k being map number k; the user picks, never types.
void FillMapDropDown(QComboBox* combo);
// Renames the items as image names its maps.
void NameMaps(QComboBox* combo, const corvessa::RomImage& image);
// The 152 species names, item k being species index k. The user may type a name: the
// selected index then follows the text, and is -1 while the text names no species.
void FillSpeciesDropDown(QComboBox* combo);
