/*
 * Under evolve by level, decides which stage of a drawn species each slot of a position may hold,
 * and says why when none can. StageAt asks the evolution lines for the stages legal at the slot's
 * level, drops those the settings refuse, and picks one with the position's branch value. Fits
 * needs such a stage in every slot of the position. WhyNoneFits and WhyNeverStands build the
 * failure messages.
 */
#include "stage_rule.h"

#include "species/species_table.h"
#include "species_stats.h"
#include "split_mix64.h"

#include <QStringList>
#include <algorithm>

namespace corvessa {

StageRule::StageRule(const EvolutionLines& lines, const SpeciesPool& pool,
                     const RandomizeSettings& settings, const std::vector<Position>& positions,
                     std::vector<std::vector<int>> levels, std::vector<quint64> branchValues)
    : AllLines(lines), Pool(pool), Settings(settings), Positions(positions),
      Levels(std::move(levels)), BranchValues(std::move(branchValues)) {}

QString StageRule::Refusal(int dex, std::optional<quint8> type) const {
    // Bans are checked first. The pool's allowed list also excludes banned species, so a species
    // that is neither banned nor allowed can only be a legendary.
    if (std::binary_search(Settings.Banned.begin(), Settings.Banned.end(), dex))
        return QStringLiteral("banned");
    if (!Pool.IsAllowed(dex))
        return QStringLiteral("a legendary, which --no-legendaries keeps out");
    if (type && !Pool.Stats(dex).HasType(*type))
        return QStringLiteral("not of the table's type %1, which --type-themes keeps out")
            .arg(TypeName(*type).value_or(QString::number(*type)));
    // An empty string means the stage is acceptable, and callers test isEmpty.
    return {};
}

int StageRule::StageAt(int dex, size_t position, int slot, std::optional<quint8> type) const {
    std::vector<int> options = AllLines.LegalAt(dex, LevelOf(Positions[position], slot));
    std::erase_if(options, [&](int stage) { return !Refusal(stage, type).isEmpty(); });
    // 0 is never a Pokédex number here, so it marks that no stage fits.
    if (options.empty())
        return 0;
    // One value for the position: its slots that branch take the same branch.
    SplitMix64 branch(BranchValues[position]);
    return branch.Pick(options);
}

bool StageRule::Fits(int dex, size_t position, std::optional<quint8> type) const {
    for (int slot : Positions[position].Slots) {
        if (StageAt(dex, position, slot, type) == 0)
            return false;
    }
    return true;
}

bool StageRule::StandsIn(int dex, size_t position) const {
    const Position& p = Positions[position];
    // Applies no refusal. It asks only whether the lines let the species itself stand at any of
    // the position's levels.
    return std::any_of(p.Slots.begin(), p.Slots.end(),
                       [&](int slot) { return AllLines.StandsAt(dex, LevelOf(p, slot)); });
}

QString StageRule::WhyNoneFits(const std::vector<int>& candidates, size_t position,
                               std::optional<quint8> type, const QString& tableLabel) const {
    const Position& p = Positions[position];
    // First looks for a single slot where no candidate has any acceptable stage, and names that
    // slot with each distinct reason. Only when every slot alone has one does it report the slots
    // together.
    for (int slot : p.Slots) {
        const int level = LevelOf(p, slot);
        QStringList why;
        bool any = false;
        for (int dex : candidates) {
            for (int stage : AllLines.LegalAt(dex, level)) {
                const QString refusal = Refusal(stage, type);
                any = any || refusal.isEmpty();
                if (!refusal.isEmpty() && !why.contains(refusal))
                    why << refusal;
            }
        }
        if (!any)
            return QStringLiteral("--evolve-by-level: no species can stand in slot %1 of %2, at "
                                  "level %3: the stage that each species it may draw takes at "
                                  "that level is %4")
                .arg(slot + 1)
                .arg(tableLabel)
                .arg(level)
                .arg(why.join(QStringLiteral(", or ")));
    }
    return QStringLiteral("--evolve-by-level: no species can stand in all the slots %1 of %2 "
                          "that one species fills: for each species it may draw, the stage at "
                          "one of their levels is banned, legendary or of another type")
        .arg([&] {
            QStringList numbers;
            for (int slot : p.Slots)
                numbers << QString::number(slot + 1);
            return numbers.join(QStringLiteral(", "));
        }())
        .arg(tableLabel);
}

std::optional<QString> StageRule::WhyNeverStands(int dex, const std::vector<int>& levels) const {
    // levels is read as ascending: back() is reported as the highest wild level and front() as the
    // lowest.
    if (levels.empty())
        return std::nullopt;
    for (int level : levels) {
        if (AllLines.StandsAt(dex, level))
            return std::nullopt;
    }
    const QString name = Pool.Name(dex);
    const int needed = AllLines.NeededLevel(dex);
    const std::optional<int> evolved = AllLines.EvolvedBy(dex);
    if (needed > levels.back())
        return QStringLiteral("%1: needs level %2, the highest wild level is %3")
            .arg(name)
            .arg(needed)
            .arg(levels.back());
    if (evolved && *evolved <= levels.front())
        return QStringLiteral("%1: evolves by level %2, the lowest wild level is %3")
            .arg(name)
            .arg(*evolved)
            .arg(levels.front());
    // For example, needed 30, evolved 36 and levels {20, 40} pass both tests above, so the message
    // says from 30 to 35.
    return QStringLiteral("%1: stands only from level %2 to %3, and no wild slot has such a level")
        .arg(name)
        .arg(needed)
        .arg(evolved.value_or(101) - 1);
}

} // namespace corvessa
