#include "cli_text.h"

#include "cli_error.h"
#include "map_table.h"
#include "pointer_table.h"
#include "rom_image.h"
#include "species_names.h"
#include "species_table.h"

namespace corvessa {

QString SpeciesLabel(const SpeciesNameTable& names, quint8 code) {
    const std::optional<int> index = FindSpeciesIndex(code);
    return index ? names.Name(*index) : QStringLiteral("code %1 (no species)").arg(code);
}

QString GameText(const QString& gameName) {
    return gameName.isEmpty() ? QStringLiteral("not recognised") : gameName;
}

QString MapLabel(const RomImage& image, int map) {
    return QStringLiteral("%1 \"%2\"").arg(map).arg(image.MapName(map));
}

quint8 ParseMapNumber(const QString& text) {
    bool ok = false;
    const int map = text.toInt(&ok, 10);
    if (!ok || map < 0 || map >= MapCount)
        throw UsageError(QStringLiteral("Map number \"%1\" is not between 0 and %2")
                             .arg(text)
                             .arg(MapCount - 1));
    return quint8(map);
}

} // namespace corvessa
