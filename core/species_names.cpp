/*
 * Fills a SpeciesNameTable from the cartridges' English names or from names given by index, and
 * looks names up by index or by typed text.
 */
#include "species_names.h"

#include "image_layout.h"

namespace corvessa {

SpeciesNameTable::SpeciesNameTable()
    : Problem(QStringLiteral("the image's name table has not been read")) {
    for (int k = 0; k < SpeciesCount; ++k)
        Names[size_t(k)] = SpeciesName(k);
}

SpeciesNameTable::SpeciesNameTable(const std::array<QString, SpeciesCount>& imageNames) {
    for (int k = 0; k < SpeciesCount; ++k) {
        const QString& name = imageNames[size_t(k)];
        // An empty given name falls back to the English one, so no entry stays empty.
        Names[size_t(k)] = name.isEmpty() ? SpeciesName(k) : name;
    }
}

SpeciesNameTable SpeciesNameTable::Read(const QByteArray&, const ImageLayout&) {
    return SpeciesNameTable();
}

QString SpeciesNameTable::Name(int index, NameChoice choice) const {
    // Indices outside 0 to SpeciesCount - 1 give an empty string; index 0 is in range.
    if (index < 0 || index >= SpeciesCount)
        return QString();
    return choice == NameChoice::English ? English(index) : Names[size_t(index)];
}

std::optional<int> SpeciesNameTable::Find(const QString& typed) const {
    const QString name = typed.trimmed();
    // The comparison is trimmed and case-insensitive. The table's own names win, index 0 included,
    // before the English search, which skips 0.
    for (int k = 0; k < SpeciesCount; ++k) {
        if (name.compare(Names[size_t(k)], Qt::CaseInsensitive) == 0)
            return k;
    }
    return FindSpeciesByName(name);
}

} // namespace corvessa
