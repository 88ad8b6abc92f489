#pragma once

#include "layout/image_layout.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace corvessa {

// Where one table may lie, by each way it can be found; a way without a place is not tried.
template <typename Place> struct TableWays {
    std::optional<Place> Symbols; // the symbol file's label
    std::optional<Place> Code;    // what the game's own code reads
    std::optional<Place> Release; // the release's fixed offset
};

// A check's answer: the place holds, or why not (empty where the check says no more).
struct Verdict {
    Verdict(bool holds, QString why = QString()) : Holds(holds), Why(std::move(why)) {}

    bool Holds;
    QString Why;
};

// A way that was tried and did not hold.
struct Miss {
    TableSource Source;
    QString Why;
};

// What the order gave for one table.
struct TableSearch {
    std::optional<TableSource> Source; // where the table came from; none when no way held
    std::vector<Miss> Misses;          // the ways tried that did not hold, in order

    bool FromSymbols() const { return Source == TableSource::FromSymbols; }
};

// Tries the symbol file, then the code, then the release: the table lies at the first place
// that take(place, source) finds to hold, and take keeps it.
template <typename Place, typename Take>
TableSearch FirstThatHolds(const TableWays<Place>& ways, Take take) {
    const std::pair<const std::optional<Place>*, TableSource> order[] = {
        {&ways.Symbols, TableSource::FromSymbols},
        {&ways.Code, TableSource::FromCode},
        {&ways.Release, TableSource::FromRelease},
    };
    TableSearch search;
    for (const auto& [place, source] : order) {
        if (!*place)
            continue;
        Verdict verdict = take(**place, source);
        if (verdict.Holds) {
            search.Source = source;
            break;
        }
        search.Misses.push_back({source, std::move(verdict.Why)});
    }
    return search;
}

} // namespace corvessa
