/*
 * Gives each allowed species a reachable wild position of its own, writing the choices into the
 * DrawPlan. The constructor collects the positions of reachable tables and, with a stage rule,
 * drops species whose level never lets them stand in any of them. Run then checks that there are
 * enough positions and that each species fits at least one, optionally draws a type for each table
 * (ChooseTypes), and matches species to positions one-to-one with augmenting paths (Matching). All
 * random choices go through the shared SplitMix64, so the same seed gives the same plan. Failures
 * throw RandomizeError, and PlanCatchEmAll returns the reasons for the species dropped at the
 * start.
 */
#include "draw_plan.h"
#include "randomizer.h"
#include "species/species_names.h"
#include "species/species_table.h"
#include "stage_rule.h"

#include <QStringList>
#include <algorithm>

namespace corvessa {

namespace {

// The vector must be sorted ascending. Holds is used on Fitting's results and on the list Waiting
// keeps in order.
bool Holds(const std::vector<int>& ascending, int dex) {
    return std::binary_search(ascending.begin(), ascending.end(), dex);
}

// Each species to one place of its own: augmenting paths (Kuhn), in the order the draws
// left the species and their places, so the result follows the seed.
class Matching {
  public:
    // placesOf is held by reference and must outlive the Matching. Owner maps each place index to
    // its species, or -1 while the place is free.
    Matching(const std::vector<std::vector<size_t>>& placesOf, size_t places)
        : PlacesOf(placesOf), Owner(places, -1) {}

    // seen starts fresh for each species, so one search tries each place at most once.
    bool Place(int species) {
        std::vector<bool> seen(Owner.size(), false);
        return Augment(species, seen);
    }
    int OwnerOf(size_t place) const { return Owner[place]; }

  private:
    // Tries places in placesOf order, taking a free one at once and a taken one when its owner can
    // move to another unseen place. Example: A owns place 0 and could also use place 1. Placing B,
    // which can use only place 0, moves A to 1 and gives 0 to B.
    bool Augment(int species, std::vector<bool>& seen) {
        for (size_t place : PlacesOf[size_t(species)]) {
            if (seen[place])
                continue;
            seen[place] = true;
            if (Owner[place] < 0 || Augment(Owner[place], seen)) {
                Owner[place] = species;
                return true;
            }
        }
        return false;
    }

    const std::vector<std::vector<size_t>>& PlacesOf;
    std::vector<int> Owner;
};

class CatchEmAll {
  public:
    CatchEmAll(DrawPlan& plan, const std::vector<WildTable>& tables, const SpeciesPool& pool,
               bool areaMode, bool typeThemes, SplitMix64& random, const SpeciesNameTable& names,
               const StageRule* stages)
        : Plan(plan), Tables(tables), Pool(pool), AreaMode(areaMode), TypeThemes(typeThemes),
          Random(random), Names(names), Stages(stages), NoneUsed(pool.Count() + 1, false) {
        // Reachable keeps plan order, and its indexes are the places Matching works with.
        for (size_t p = 0; p < Plan.Positions.size(); ++p) {
            if (Tables[Plan.Positions[p].Table].Reachable)
                Reachable.push_back(p);
        }
        Placing = Pool.Allowed();
        if (!Stages)
            return;
        // Only species whose level lets them stand in some reachable slot count.
        std::vector<int> levels;
        for (size_t p : Reachable) {
            for (int slot : Plan.Positions[p].Slots)
                levels.push_back(Stages->LevelOf(Plan.Positions[p], slot));
        }
        // Sorting and deduplicating the levels means WhyNeverStands sees each level once.
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        // Each species removed here leaves one line of reason in NeverStanding, which Left
        // returns.
        std::erase_if(Placing, [&](int dex) {
            const std::optional<QString> why = Stages->WhyNeverStands(dex, levels);
            if (why)
                NeverStanding << *why;
            return why.has_value();
        });
    }

    QStringList Left() const { return NeverStanding; }

    void Run() {
        const std::vector<int>& allowed = Placing;
        // A one-to-one match needs at least as many reachable positions as species, so this is
        // checked before any search.
        if (Reachable.size() < allowed.size())
            throw RandomizeError(
                QStringLiteral("--catch-em-all needs a place for each of the %1 allowed species, "
                               "but the reachable tables have only %2 (%3)")
                    .arg(allowed.size())
                    .arg(Reachable.size())
                    .arg(AreaMode ? QStringLiteral("in area mode, one for each different "
                                                   "species of a table")
                                  : QStringLiteral("one for each slot")));
        // FitsSomewhere tries every type a table could draw, so a species listed here cannot be
        // helped by any type choice.
        std::vector<int> nowhere;
        for (int dex : allowed) {
            if (!FitsSomewhere(dex))
                nowhere.push_back(dex);
        }
        if (!nowhere.empty())
            throw RandomizeError(QStringLiteral("--catch-em-all cannot place %1: %2")
                                     .arg(Labels(nowhere), WhyNowhere()));
        // ChooseTypes must run first, because Match reads Plan.TableTypes.
        if (TypeThemes)
            ChooseTypes();
        Match();
    }

  private:
    // Candidates for a position under an optional type. With a stage rule, species that cannot
    // stand there or do not fit the type are also removed.
    std::vector<int> Fitting(size_t position, std::optional<quint8> type) const {
        std::vector<int> fitting = Pool.Candidates(Plan.Positions[position].OldDex, type, NoneUsed);
        if (Stages)
            std::erase_if(fitting, [&](int dex) {
                return !Stages->StandsIn(dex, position) || !Stages->Fits(dex, position, type);
            });
        return fitting;
    }

    // In area mode, the count of positions the table has in the whole plan, reachable or not.
    // Otherwise 1. Example: a table with 3 positions may draw only a type with at least 3 allowed
    // species.
    int Need(size_t table) const {
        if (!AreaMode)
            return 1;
        return int(std::count_if(Plan.Positions.begin(), Plan.Positions.end(),
                                 [&](const Position& p) { return p.Table == table; }));
    }

    // A species with the same type twice yields one entry.
    std::vector<quint8> TypesOf(int dex) const {
        const SpeciesStats& stats = Pool.Stats(dex);
        std::vector<quint8> types{stats.Type1};
        if (stats.Type2 != stats.Type1)
            types.push_back(stats.Type2);
        return types;
    }

    // With type themes, a position counts only for those of dex's types that its table is eligible
    // to draw.
    bool FitsSomewhere(int dex) const {
        for (size_t p : Reachable) {
            if (!TypeThemes) {
                if (Holds(Fitting(p, std::nullopt), dex))
                    return true;
                continue;
            }
            const std::vector<quint8> eligible = EligibleTypes(Pool, Need(Plan.Positions[p].Table));
            for (quint8 type : TypesOf(dex)) {
                if (std::count(eligible.begin(), eligible.end(), type) &&
                    Holds(Fitting(p, type), dex))
                    return true;
            }
        }
        return false;
    }

    // Lists the causes for each option that is switched on, joined by "; or ".
    QString WhyNowhere() const {
        QStringList why;
        if (TypeThemes)
            why << QStringLiteral("with --type-themes no reachable table can draw their types, "
                                  "for a table draws only a type with as many allowed species "
                                  "as it needs");
        if (Pool.SimilarStrength())
            why << QStringLiteral("with --similar-strength no reachable slot holds a species whose "
                                  "base stat total is within 10% of theirs (the window widens "
                                  "only for a slot where no species at all is)");
        if (Pool.SameStage())
            why << QStringLiteral("with --same-stage no reachable slot holds a species of their "
                                  "stage");
        if (Stages)
            why << QStringLiteral("with --evolve-by-level, wherever their level lets them stand, "
                                  "a slot the same draw fills takes a stage that is banned, "
                                  "legendary or of another type");
        return why.join(QStringLiteral("; or "));
    }

    QString Labels(const std::vector<int>& dexes) const {
        QStringList labels;
        for (int dex : dexes)
            labels << (Pool.SimilarStrength() ? QStringLiteral("%1 (total %2)")
                                                    .arg(Names.Name(dex))
                                                    .arg(Pool.Stats(dex).Total())
                                              : Names.Name(dex));
        return labels.join(QStringLiteral(", "));
    }

    // Reachable tables in a drawn order; each takes the type that most species still
    // without a place have, ties drawn, and keeps places for some of them.
    void ChooseTypes() {
        // The distinct tables of reachable positions, sorted before the shuffle so that the same
        // set of tables shuffles alike for the same seed.
        std::vector<size_t> order;
        for (size_t p : Reachable) {
            const size_t table = Plan.Positions[p].Table;
            if (std::find(order.begin(), order.end(), table) == order.end())
                order.push_back(table);
        }
        std::sort(order.begin(), order.end());
        Random.Shuffle(order);
        // Marks species given a place during type choice, so that later tables score only the
        // species still waiting.
        std::vector<bool> placed(Pool.Count() + 1, false);
        for (size_t table : order) {
            std::vector<size_t> positions;
            for (size_t p : Reachable) {
                if (Plan.Positions[p].Table == table)
                    positions.push_back(p);
            }
            const std::vector<quint8> eligible = EligibleTypes(Pool, Need(table));
            // A table with no eligible type is skipped and keeps its TableTypes entry.
            if (eligible.empty())
                continue;
            std::vector<quint8> best;
            int bestScore = -1;
            // Collects all types tied for the highest score. Example: scores 3, 5, 5 leave the two
            // types scoring 5, because a higher score clears the list and an equal one appends.
            for (quint8 type : eligible) {
                const int score = Waiting(positions, type, placed).size();
                if (score > bestScore)
                    best.clear();
                if (score >= bestScore) {
                    best.push_back(type);
                    bestScore = score;
                }
            }
            const quint8 type = Random.Pick(best);
            Plan.TableTypes[table] = type;
            // Each position of the table marks one drawn waiting species as placed. These marks
            // guide only the scoring, and Match places afresh.
            for (size_t p : positions) {
                std::vector<int> waiting;
                for (int dex : Fitting(p, type)) {
                    if (!placed[size_t(dex)])
                        waiting.push_back(dex);
                }
                if (!waiting.empty())
                    placed[size_t(Random.Pick(waiting))] = true;
            }
        }
    }

    // The species without a place yet that one of these positions of a type could take.
    std::vector<int> Waiting(const std::vector<size_t>& positions, quint8 type,
                             const std::vector<bool>& placed) const {
        // A union without duplicates, kept ascending by inserting at upper_bound so that Holds can
        // search it.
        std::vector<int> waiting;
        for (size_t p : positions) {
            for (int dex : Fitting(p, type)) {
                if (!placed[size_t(dex)] && !Holds(waiting, dex))
                    waiting.insert(std::upper_bound(waiting.begin(), waiting.end(), dex), dex);
            }
        }
        return waiting;
    }

    void Match() {
        // Indexed by dex, and each entry lists indexes into Reachable rather than position
        // numbers.
        std::vector<std::vector<size_t>> placesOf(Pool.Count() + 1);
        for (size_t i = 0; i < Reachable.size(); ++i) {
            const size_t p = Reachable[i];
            for (int dex : Fitting(p, Plan.TableTypes[Plan.Positions[p].Table])) {
                // A species allowed by the pool but dropped by the constructor can still appear
                // here. Only species in Placing are ever placed.
                if (Pool.IsAllowed(dex))
                    placesOf[size_t(dex)].push_back(i);
            }
        }
        std::vector<int> order = Placing;
        // Shuffling the species and each list of places makes the match follow the seed.
        Random.Shuffle(order);
        for (std::vector<size_t>& places : placesOf)
            Random.Shuffle(places);
        Matching matching(placesOf, Reachable.size());
        std::vector<int> unplaced;
        for (int dex : order) {
            if (!matching.Place(dex))
                unplaced.push_back(dex);
        }
        if (!unplaced.empty()) {
            std::sort(unplaced.begin(), unplaced.end());
            throw RandomizeError(
                QStringLiteral("--catch-em-all cannot place %1: every reachable place that "
                               "could take them%2 is needed by another species")
                    .arg(Labels(unplaced), TypeThemes
                                               ? QStringLiteral(", with the types the tables drew,")
                                               : QString()));
        }
        // A place that is still free (-1) is skipped, and its position keeps the NewDex entry it
        // already had.
        for (size_t i = 0; i < Reachable.size(); ++i) {
            if (matching.OwnerOf(i) > 0)
                Plan.NewDex[Reachable[i]] = matching.OwnerOf(i);
        }
    }

    DrawPlan& Plan;
    const std::vector<WildTable>& Tables;
    const SpeciesPool& Pool;
    bool AreaMode;
    bool TypeThemes;
    SplitMix64& Random;
    const SpeciesNameTable& Names;
    const StageRule* Stages;
    std::vector<bool> NoneUsed;
    std::vector<int> Placing;      // the allowed species to place, ascending
    QStringList NeverStanding;     // why each allowed species left out cannot stand
    std::vector<size_t> Reachable; // positions in reachable tables
};

} // namespace

// The types, in TypeCodes order, that at least need species of the pool have.
std::vector<quint8> EligibleTypes(const SpeciesPool& pool, int need) {
    std::vector<quint8> eligible;
    for (quint8 type : TypeCodes()) {
        if (pool.CountOfType(type) >= need)
            eligible.push_back(type);
    }
    return eligible;
}

// Throws RandomizeError when no placement exists; otherwise returns why each left-out species can
// never stand.
QStringList PlanCatchEmAll(DrawPlan& plan, const std::vector<WildTable>& tables,
                           const SpeciesPool& pool, bool areaMode, bool typeThemes,
                           SplitMix64& random, const SpeciesNameTable& names,
                           const StageRule* stages) {
    CatchEmAll catchEmAll(plan, tables, pool, areaMode, typeThemes, random, names, stages);
    catchEmAll.Run();
    return catchEmAll.Left();
}

} // namespace corvessa
