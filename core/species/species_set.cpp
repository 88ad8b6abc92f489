/*
 * Builds the set of species an image holds. Codes maps a Pokédex index to its internal code, and
 * the 256-entry Index maps a code back to its index. The set comes either from the cartridges'
 * SpeciesIds or from an image's Pokédex order table. The file also words the messages that refuse
 * code 0 and unknown codes.
 */
#include "species/species_set.h"

#include "species/species_table.h"

#include <algorithm>

namespace corvessa {

SpeciesSet::SpeciesSet() : Codes(SpeciesIds.begin(), SpeciesIds.end()) {
    // Every code starts at -1, and the loop starts from index 1, so code 0 and codes without a
    // species stay unmapped.
    Index.fill(-1);
    for (int index = 1; index < int(Codes.size()); ++index)
        Index[Codes[size_t(index)]] = qint16(index);
}

std::variant<SpeciesSet, QString> SpeciesSet::FromDexOrder(QByteArrayView dexOrder) {
    const int codes = int(dexOrder.size());
    if (codes < 1 || codes > MaxSpeciesCodes)
        return QStringLiteral("%1 species codes are more than Corvessa reads").arg(codes);
    // byDex[dex] holds the code given Pokédex number dex, or 0 while unclaimed. The bytes {2, 0,
    // 1} give byDex {0, 3, 1}: code 3 is species 1, code 1 is species 2, and code 2 is no species.
    std::vector<quint8> byDex(size_t(codes) + 1, 0);
    int count = 0;
    for (int code = 1; code <= codes; ++code) {
        const int dex = quint8(dexOrder[code - 1]);
        if (dex == 0)
            continue;
        if (dex > codes || byDex[size_t(dex)] != 0)
            return QStringLiteral("its Pokédex order gives code %1 the number %2 %3")
                .arg(code)
                .arg(dex)
                .arg(dex > codes ? QStringLiteral("past its species")
                                 : QStringLiteral("of another"));
        byDex[size_t(dex)] = quint8(code);
        // count ends as the highest number given, and the gap check below makes every number up to
        // it taken.
        count = std::max(count, dex);
    }
    if (count == 0)
        return QStringLiteral("its Pokédex order names no species");
    for (int dex = 1; dex <= count; ++dex) {
        if (byDex[size_t(dex)] == 0)
            return QStringLiteral("its Pokédex order has no species of number %1").arg(dex);
    }
    SpeciesSet set;
    set.Codes.assign(byDex.begin(), byDex.begin() + count + 1);
    // set began as the cartridges' set, so CodeCount and the whole Index are reset here rather
    // than kept.
    set.Codes_ = codes;
    set.Index.fill(-1);
    for (int index = 1; index <= count; ++index)
        set.Index[set.Codes[size_t(index)]] = qint16(index);
    return set;
}

std::optional<int> SpeciesSet::IndexOf(quint8 code) const {
    const int index = Index[code];
    // Unmapped codes hold -1 and give none.
    return index > 0 ? std::optional<int>(index) : std::nullopt;
}

bool SpeciesSet::IsLegendary(int index) const {
    return std::find(LegendaryDex.begin(), LegendaryDex.end(), index) != LegendaryDex.end();
}

bool IsMissingnoName(const QString& name) {
    // Trimming and case folding let " MissingNo. " and "missingno" both match.
    const QString folded = name.trimmed().toCaseFolded();
    return folded == QLatin1String("missingno") || folded == QLatin1String("missingno.");
}

QString MissingnoMessage(const QString& given) {
    return QStringLiteral("%1 is no species: code 0 is the glitch Missingno, which Corvessa "
                          "does not write")
        .arg(given);
}

QString NoSpeciesMessage(qint64 code) {
    if (code == 0)
        return MissingnoMessage(QStringLiteral("0"));
    return QStringLiteral("%1 is not a species code of the species table").arg(code);
}

} // namespace corvessa
