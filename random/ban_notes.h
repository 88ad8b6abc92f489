#pragma once

#include "wild_tables.h"

#include <QStringList>
#include <vector>

namespace corvessa {

class SpeciesNameTable;

// A ban applies to the tables a run draws. For each banned species (Pokédex numbers) that a
// table left undrawn still holds, one line: "Tentacool stays in 30 water and 6 Super Rod
// slots", kinds in the order land, water, Old Rod, Good Rod, Super Rod; species by names.
QStringList BannedStaying(const std::vector<WildTable>& undrawn, const std::vector<int>& banned,
                          const SpeciesNameTable& names);

} // namespace corvessa
