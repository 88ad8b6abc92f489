/*
 * Implements the generator's step, a bounded draw without modulo bias on top of it, and streams
 * derived from a seed and a purpose.
 */
#include "split_mix64.h"

#include "core_error.h"

namespace corvessa {

quint64 SplitMix64::Next() {
    State += 0x9E3779B97F4A7C15ULL;
    quint64 z = State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

quint64 SplitMix64::Below(quint64 bound) {
    if (bound == 0)
        throw CoreError(QStringLiteral("A draw from an empty range"));
    // 2^64 mod bound: the values below it are the ones a modulo would favour.
    const quint64 skip = (0 - bound) % bound;
    quint64 value = Next();
    while (value < skip)
        value = Next();
    return value % bound;
}

qint64 SplitMix64::Between(qint64 low, qint64 high) {
    return low + qint64(Below(quint64(high - low) + 1));
}

SplitMix64 StreamFor(quint64 seed, quint64 purpose) {
    // Mixes the purpose into the seed and takes one output as the new state, so each purpose
    // starts from its own state.
    return SplitMix64(SplitMix64(seed ^ (purpose * 0xD1B54A32D192ED03ULL)).Next());
}

} // namespace corvessa
