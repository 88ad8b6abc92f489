#pragma once

#include "randomizer.h"
#include "species/species_names.h"

#include <QString>

namespace corvessa {

// The header (program version, seed, settings, game), then every table changed or not,
// old -> new, slot by slot, species named as names says; enough to check a run and to repeat
// it.
QString SpoilerLog(const RandomizeResult& result, const QString& version, quint64 seed,
                   const RandomizeSettings& settings, const QString& gameName,
                   NameChoice names = NameChoice::Image);

// "Randomized 69 tables: changed 597 bytes": what a run that wrote its image did.
QString RunSummary(const RandomizeResult& result);

} // namespace corvessa
