#pragma once

#include "randomize_settings.h"
#include "species_stats.h"

#include <optional>
#include <vector>

namespace corvessa {

// The species a run may draw, and which of them may stand in for a given one.
class SpeciesPool {
  public:
    // Stats may be empty when the settings ask for neither strength nor types, and lines
    // absent when they use no evolution line. Messages name species by names.
    SpeciesPool(const RandomizeSettings& settings, std::vector<SpeciesStats> stats,
                std::optional<EvolutionLines> lines = std::nullopt,
                SpeciesNameTable names = SpeciesNameTable());

    // Pokédex numbers, ascending.
    const std::vector<int>& Allowed() const { return AllowedDex; }
    bool IsAllowed(int dex) const;

    // The allowed species of type (when given) not marked in used (indexed by Pokédex
    // number), with --same-stage those at oldDex's stage, and with --similar-strength of these
    // those whose total is within 10% of oldDex's,
    // widened by 5 points at a time until one is. Ascending.
    std::vector<int> Candidates(int oldDex, std::optional<quint8> type,
                                const std::vector<bool>& used) const;
    // The allowed species of a type.
    int CountOfType(quint8 type) const;

    const SpeciesStats& Stats(int dex) const { return AllStats[size_t(dex - 1)]; }
    bool HasStats() const { return !AllStats.empty(); }
    bool SimilarStrength() const { return Similar; }
    bool SameStage() const { return Stages; }
    // Present when the settings use the evolution lines.
    const std::optional<EvolutionLines>& Lines() const { return AllLines; }
    QString Name(int dex) const { return Names.Name(dex); }
    // The image's species, 1 to Count().
    int Count() const { return Names.Species().Count(); }

  private:
    bool Similar;
    bool Stages;
    std::vector<SpeciesStats> AllStats;
    std::optional<EvolutionLines> AllLines;
    std::vector<int> AllowedDex;
    SpeciesNameTable Names;
};

// The five whose encounters the cartridges keep out of the wild tables, by Pokédex number.
bool IsLegendary(int dex);

} // namespace corvessa
