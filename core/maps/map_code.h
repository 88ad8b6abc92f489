#pragma once

#include "layout/code_search.h"
#include "maps/map_tables.h"

#include <QByteArray>
#include <optional>

namespace corvessa {

// The map tables as the game's own code reads them.
struct MapCode {
    CodeFind Headers;                    // MapHeaderPointers, from LoadMapHeader
    CodeFind Banks;                      // MapHeaderBanks, from SwitchToMapRomBank
    CodeFind Tilesets;                   // from LoadTilesetHeader
    std::optional<EncounterRules> Rules; // from TryDoWildEncounter
    QString RulesProblem;                // why none were read
};

MapCode SearchMapCode(const QByteArray& image);

} // namespace corvessa
