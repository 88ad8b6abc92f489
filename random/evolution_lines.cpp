/*
 * Builds a forest of evolution lines from the image's evolution table and answers stage and level
 * questions on it. The constructor fills three arrays indexed by Pokédex number: each species'
 * parent, its sorted children, and the lowest level at which it may be met. Every query afterwards
 * only walks these arrays, so any dex passed in must be below the table's size.
 */
#include "evolution_lines.h"

#include <algorithm>

namespace corvessa {

namespace {

// A level step counts at its own level and any other method at itemLevel, so with the default a
// stone step counts at 30.
int StepLevel(const Evolution& step, int itemLevel) {
    return step.Method == EvolutionMethod::Level ? step.Level : itemLevel;
}

} // namespace

EvolutionLines::EvolutionLines(const EvolutionTable& table, int itemLevel)
    : Parent(table.From.size(), 0), Children(table.From.size()), Needed(table.From.size(), 1) {
    const int count = int(table.From.size());
    std::vector<int> stepLevel(size_t(count), 1);
    for (int from = 1; from < count; ++from) {
        for (const Evolution& step : table.From[size_t(from)]) {
            const int into = step.Into;
            // Steps are read in ascending order of from, so the first species to name into becomes
            // its parent and later claims are skipped; a set Parent never returns to 0, as from is
            // at least 1.
            if (into <= 0 || into >= count || Parent[size_t(into)] != 0)
                continue;
            // A hack's table may loop; a step back into the species' own past is no step.
            bool loops = false;
            // The walk starts at from itself and climbs its ancestors, so a step into the species
            // itself is also refused, and Basic and Stage can never loop on a cycle.
            for (int at = from; at != 0 && !loops; at = Parent[size_t(at)])
                loops = at == into;
            if (loops)
                continue;
            Parent[size_t(into)] = from;
            stepLevel[size_t(into)] = StepLevel(step, itemLevel);
            Children[size_t(from)].push_back(into);
        }
    }
    for (std::vector<int>& next : Children) {
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
    }
    // Basic forms first, then each stage after the one before.
    for (int dex = 1; dex < count; ++dex) {
        if (Parent[size_t(dex)] != 0)
            continue;
        std::vector<int> pending{dex};
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            for (int next : Children[size_t(at)]) {
                // A stage needs the larger of its parent's level and its own step's level: a
                // level-16 step then a stone step at item level 30 gives 16, then 30, and a later
                // level step below an earlier one cannot lower it. Basic forms keep 1.
                Needed[size_t(next)] = std::max(Needed[size_t(at)], stepLevel[size_t(next)]);
                pending.push_back(next);
            }
        }
    }
}

int EvolutionLines::Basic(int dex) const {
    while (Previous(dex) != 0)
        dex = Previous(dex);
    return dex;
}

int EvolutionLines::Stage(int dex) const {
    int steps = 0;
    for (; Previous(dex) != 0; dex = Previous(dex))
        ++steps;
    return steps;
}

std::vector<int> EvolutionLines::Line(int dex) const {
    std::vector<int> line;
    // The walk starts from the basic form and collects the whole line before sorting, so every
    // member of a line gets the same list.
    std::vector<int> pending{Basic(dex)};
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        line.push_back(at);
        pending.insert(pending.end(), Next(at).begin(), Next(at).end());
    }
    std::sort(line.begin(), line.end());
    return line;
}

std::optional<int> EvolutionLines::EvolvedBy(int dex) const {
    std::optional<int> lowest;
    for (int next : Next(dex))
        lowest = std::min(lowest.value_or(NeededLevel(next)), NeededLevel(next));
    return lowest;
}

bool EvolutionLines::StandsAt(int dex, int level) const {
    const std::optional<int> evolved = EvolvedBy(dex);
    // Example: with steps at 16 and 36, the middle stage stands at levels 16 to 35 and the basic
    // form at 1 to 15.
    return NeededLevel(dex) <= level && (!evolved || *evolved > level);
}

std::vector<int> EvolutionLines::LegalAt(int dex, int level) const {
    if (NeededLevel(dex) > level) {
        // Too low for this stage: step back until a stage whose level is met, stopping at the
        // basic form whatever its level.
        while (Previous(dex) != 0 && NeededLevel(dex) > level)
            dex = Previous(dex);
        return {dex};
    }
    std::vector<int> into;
    Evolve(dex, level, into);
    std::sort(into.begin(), into.end());
    return into;
}

// Descends into every child whose level is met and records only the furthest stages reached; dex
// itself is recorded only when no child qualifies. Example with steps at 16 and 36, basic form at
// level 20: the child qualifies, the grandchild does not, so only the child is added.
void EvolutionLines::Evolve(int dex, int level, std::vector<int>& into) const {
    bool evolves = false;
    for (int next : Next(dex)) {
        if (NeededLevel(next) <= level) {
            evolves = true;
            Evolve(next, level, into);
        }
    }
    if (!evolves)
        into.push_back(dex);
}

} // namespace corvessa
