#pragma once

#include "species/species_names.h"

#include <QString>

namespace corvessa {

class RomImage;

struct ImageDiff {
    QString Text;              // empty when the images are the same bytes
    bool TablesDiffer = false; // a map's tables, or the game, differ
};

// Every map whose tables differ between two images, slot by slot, then one line when the
// images also differ outside the tables, in length or in other bytes. Each image's species are
// named by its own names, or in English, as choice says.
ImageDiff DiffImages(const RomImage& before, const RomImage& after,
                     NameChoice choice = NameChoice::Image);
QString DiffText(const RomImage& before, const RomImage& after,
                 NameChoice choice = NameChoice::Image);

} // namespace corvessa
