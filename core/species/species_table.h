#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace corvessa {

constexpr int SpeciesCount = 152;

// The cartridges' species, in Pokédex order from index 1; index 0 ("Missingno", code 0) is no
// species. An image's own set is its SpeciesSet.
extern const std::array<const char*, SpeciesCount> SpeciesNames;
extern const std::array<quint8, SpeciesCount> SpeciesIds;

// The cartridges' index whose code is code, or none for code 0 and the 104 codes without a
// species.
std::optional<int> FindSpeciesIndex(quint8 code);
// The index of a species by its name, ignoring case; none for an unknown name.
std::optional<int> FindSpeciesByName(const QString& name);
QString SpeciesName(int index);

} // namespace corvessa
