/*
 * Builds the list of species a run may draw from the ban list and the legendary switch. It then
 * narrows that list for each slot: by the used marks, the table's type, the old species' stage
 * and, with similar strength, the narrowest window of base stat totals.
 */
#include "species_pool.h"

#include <algorithm>
#include <cstdlib>

namespace corvessa {

namespace {

// The smallest window, 10% and then in steps of 5, that holds total around old.
int PercentFor(int total, int old) {
    // A total of zero or less would divide by zero below, so it gets the smallest window.
    if (old <= 0)
        return 10;
    const int off = std::abs(total - old) * 100;
    // Rounds the percent gap up. Total 330 against old 300 gives off 3000 and need 10, so 10%.
    // Total 340 gives need 14, which rounds up to 15.
    const int need = (off + old - 1) / old;
    return need <= 10 ? 10 : 10 + 5 * ((need - 10 + 4) / 5);
}

} // namespace

bool IsLegendary(int dex) {
    return std::find(LegendaryDex.begin(), LegendaryDex.end(), dex) != LegendaryDex.end();
}

SpeciesPool::SpeciesPool(const RandomizeSettings& settings, std::vector<SpeciesStats> stats,
                         std::optional<EvolutionLines> lines, SpeciesNameTable names)
    : Similar(settings.SimilarStrength), Stages(settings.SameStage && lines),
      AllStats(std::move(stats)), AllLines(std::move(lines)), Names(std::move(names)) {
    for (int dex = 1; dex <= Count(); ++dex) {
        // binary_search relies on settings.Banned being sorted ascending.
        const bool banned = std::binary_search(settings.Banned.begin(), settings.Banned.end(), dex);
        if (!banned && !(settings.NoLegendaries && IsLegendary(dex)))
            AllowedDex.push_back(dex);
    }
}

bool SpeciesPool::IsAllowed(int dex) const {
    return std::binary_search(AllowedDex.begin(), AllowedDex.end(), dex);
}

std::vector<int> SpeciesPool::Candidates(int oldDex, std::optional<quint8> type,
                                         const std::vector<bool>& used) const {
    std::vector<int> pool;
    for (int dex : AllowedDex) {
        if (!used[size_t(dex)] && (!type || Stats(dex).HasType(*type)) &&
            (!Stages || AllLines->SameStage(dex, oldDex)))
            pool.push_back(dex);
    }
    if (!Similar || pool.empty())
        return pool;
    const int old = Stats(oldDex).Total();
    // Keeps every candidate tied at the smallest window any of them reaches, so this step never
    // empties a pool that was not empty.
    int narrowest = PercentFor(Stats(pool.front()).Total(), old);
    for (int dex : pool)
        narrowest = std::min(narrowest, PercentFor(Stats(dex).Total(), old));
    std::vector<int> near;
    for (int dex : pool) {
        if (PercentFor(Stats(dex).Total(), old) <= narrowest)
            near.push_back(dex);
    }
    return near;
}

int SpeciesPool::CountOfType(quint8 type) const {
    return int(std::count_if(AllowedDex.begin(), AllowedDex.end(),
                             [&](int dex) { return Stats(dex).HasType(type); }));
}

} // namespace corvessa
