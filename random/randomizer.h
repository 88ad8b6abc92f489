#pragma once

#include "core_error.h"
#include "randomize_settings.h"
#include "rom/rom_image.h"
#include "wild_tables.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace corvessa {

// Settings that cannot be met on this image, found before anything is written.
class RandomizeError : public CoreError {
  public:
    using CoreError::CoreError;
};

struct RandomizedTable {
    WildTable Table; // as the image held it
    EncounterBlock After;
    std::optional<quint8> Type; // the theme it drew
    // By slot, with --evolve-by-level: the species drawn where the slot's level moved it along
    // its line, else 0.
    std::vector<int> Drawn;
};

struct RandomizeResult {
    RomImage Image; // the image with only slot bytes changed
    std::vector<RandomizedTable> Tables;
    QStringList LeftAlone;
    int ChangedBytes = 0;
    // Each banned species that a table not drawn still holds, and where.
    QStringList BannedStaying;
    // With --catch-em-all and --evolve-by-level, each allowed species whose level lets it
    // stand in no reachable slot, and why: "Dragonite: needs level 55, ...".
    QStringList NeverStanding;
};

// Draws new species (and levels) for the tables the settings name, from the seed alone:
// the same seed, settings and image give the same bytes anywhere. Changes no file.
// Throws RandomizeError when the settings cannot be met, and CoreError when they need base
// stats the image does not hold. Its notes and errors name species as names says.
RandomizeResult Randomize(const RomImage& image, quint64 seed, const RandomizeSettings& settings,
                          NameChoice names = NameChoice::Image);

} // namespace corvessa
