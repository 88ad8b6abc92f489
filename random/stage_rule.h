#pragma once

#include "draw_plan.h"
#include "evolution_lines.h"
#include "randomize_settings.h"

#include <QString>
#include <optional>
#include <vector>

namespace corvessa {

// --evolve-by-level: each slot's species moves along its line to the stage its level allows,
// and a drawn species fits a position only where every slot's stage may be drawn.
class StageRule {
  public:
    // levels by table and slot, as the run writes them; branchValues one for each position,
    // from which its branches are picked, the same for all its slots.
    StageRule(const EvolutionLines& lines, const SpeciesPool& pool,
              const RandomizeSettings& settings, const std::vector<Position>& positions,
              std::vector<std::vector<int>> levels, std::vector<quint64> branchValues);

    int LevelOf(const Position& p, int slot) const { return Levels[p.Table][size_t(slot)]; }
    // The stage dex's line takes in slot of position, among those that may be drawn; 0 for
    // none.
    int StageAt(int dex, size_t position, int slot, std::optional<quint8> type) const;
    // Every slot of the position has a stage of dex's line that may be drawn.
    bool Fits(int dex, size_t position, std::optional<quint8> type) const;
    // dex itself is the legal stage at some slot's level.
    bool StandsIn(int dex, size_t position) const;
    // Why none of candidates fits position: a RandomizeError's message.
    QString WhyNoneFits(const std::vector<int>& candidates, size_t position,
                        std::optional<quint8> type, const QString& tableLabel) const;
    // Why dex stands in none of the levels, when it does not; levels ascending.
    std::optional<QString> WhyNeverStands(int dex, const std::vector<int>& levels) const;

    const EvolutionLines& Lines() const { return AllLines; }

  private:
    // Empty when the stage may be drawn; else why not.
    QString Refusal(int dex, std::optional<quint8> type) const;

    const EvolutionLines& AllLines;
    const SpeciesPool& Pool;
    const RandomizeSettings& Settings;
    const std::vector<Position>& Positions;
    std::vector<std::vector<int>> Levels;
    std::vector<quint64> BranchValues;
};

} // namespace corvessa
