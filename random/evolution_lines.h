#pragma once

#include "species/evolutions.h"

#include <optional>
#include <vector>

namespace corvessa {

// Stone and trade steps count as taken from this level on: about where the games' trainers
// begin to use such evolutions.
constexpr int DefaultItemEvolutionLevel = 30;

// Each species' place in its evolution line, as the image's evolution table gives it.
class EvolutionLines {
  public:
    // itemLevel is the level from which a stone or trade step counts as taken.
    explicit EvolutionLines(const EvolutionTable& table, int itemLevel = DefaultItemEvolutionLevel);

    // The species it evolves from; 0 for a basic form.
    int Previous(int dex) const { return Parent[size_t(dex)]; }
    // The species it evolves into, ascending; empty for a final form.
    const std::vector<int>& Next(int dex) const { return Children[size_t(dex)]; }
    int Basic(int dex) const;
    // The number of evolution steps from the line's basic form.
    int Stage(int dex) const;
    bool IsFinal(int dex) const { return Next(dex).empty(); }
    // The same number of steps, and both final or both not.
    bool SameStage(int a, int b) const { return Stage(a) == Stage(b) && IsFinal(a) == IsFinal(b); }
    // The basic form and every species it evolves into, ascending.
    std::vector<int> Line(int dex) const;

    // The lowest level at which the species may be met: every step to it taken, each at its
    // level, a stone or trade step at the item level.
    int NeededLevel(int dex) const { return Needed[size_t(dex)]; }
    // The lowest level at which it would have evolved further; none for a final form.
    std::optional<int> EvolvedBy(int dex) const;
    // Whether the species itself is the legal stage of its line at level.
    bool StandsAt(int dex, int level) const;
    // The stages dex's line may stand at at level, ascending: dex devolves while its own stage
    // needs a higher level, or else evolves while the next step's level is at most level.
    // More than one where the line branches on the way.
    std::vector<int> LegalAt(int dex, int level) const;

  private:
    void Evolve(int dex, int level, std::vector<int>& into) const;

    std::vector<int> Parent;
    std::vector<std::vector<int>> Children;
    std::vector<int> Needed;
};

} // namespace corvessa
