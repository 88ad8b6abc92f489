#pragma once

#include <QtGlobal>
#include <utility>
#include <vector>

namespace corvessa {

// A small generator whose every output is fixed by its seed on any machine and compiler:
// SplitMix64 (Steele, Lea and Flood), with our own bounded draw and shuffle on top, so that
// a seed gives the same bytes everywhere.
class SplitMix64 {
  public:
    explicit SplitMix64(quint64 seed) : State(seed) {}

    quint64 Next();
    // A draw from 0 to bound - 1, each value equally likely: draws in the short last
    // stretch of the 64-bit range are thrown away rather than folded in by a modulo.
    quint64 Below(quint64 bound);
    // A draw from low to high, both included.
    qint64 Between(qint64 low, qint64 high);

    // Fisher-Yates, from the last item down.
    template <typename T> void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[size_t(Below(i))]);
    }

    template <typename T> const T& Pick(const std::vector<T>& items) {
        return items[size_t(Below(items.size()))];
    }

  private:
    quint64 State;
};

// An independent stream for one purpose, so that an option that draws more for its own
// purpose leaves the other draws as they were.
SplitMix64 StreamFor(quint64 seed, quint64 purpose);

} // namespace corvessa
