/*
 * Searches the cartridges' species arrays linearly over indices 1 to 151, so a search by code or
 * by name never returns index 0. It also turns an index's stored Latin-1 name into a QString.
 */
#include "species/species_table.h"

namespace corvessa {

std::optional<int> FindSpeciesIndex(quint8 code) {
    for (int k = 1; k < SpeciesCount; ++k) {
        if (SpeciesIds[k] == code)
            return k;
    }
    return std::nullopt;
}

std::optional<int> FindSpeciesByName(const QString& name) {
    for (int k = 1; k < SpeciesCount; ++k) {
        if (name.compare(QLatin1String(SpeciesNames[k]), Qt::CaseInsensitive) == 0)
            return k;
    }
    return std::nullopt;
}

QString SpeciesName(int index) {
    return QString::fromLatin1(SpeciesNames[index]);
}

} // namespace corvessa
