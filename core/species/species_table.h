#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace corvessa {

constexpr int SpeciesCount = 152;

// Index order is the drop-down order: "Missingno" at 0, then Pokédex order.
extern const std::array<const char*, SpeciesCount> SpeciesNames;
extern const std::array<quint8, SpeciesCount> SpeciesIds;

// The index whose code is code, or none for the 104 codes without a species.
std::optional<int> FindSpeciesIndex(quint8 code);
// The index of a species by its name, ignoring case; none for an unknown name.
std::optional<int> FindSpeciesByName(const QString& name);
QString SpeciesName(int index);

} // namespace corvessa
