#pragma once

#include <QString>

namespace corvessa {

class RomImage;

struct ImageDiff {
    QString Text;              // empty when the images are the same bytes
    bool TablesDiffer = false; // a map's tables, or the game, differ
};

// Every map whose tables differ between two images, slot by slot, then one line when the
// images also differ outside the tables, in length or in other bytes.
ImageDiff DiffImages(const RomImage& before, const RomImage& after);
QString DiffText(const RomImage& before, const RomImage& after);

} // namespace corvessa
