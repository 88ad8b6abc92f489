#pragma once

#include <QString>

namespace corvessa {

class RomImage;

// Every map whose tables differ between two images, slot by slot; empty when none do.
QString DiffText(const RomImage& before, const RomImage& after);

} // namespace corvessa
