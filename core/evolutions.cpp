/*
 * Reads and checks the evolution table: one pointer per internal species code into lists in the
 * table's own bank, each list a run of records ended by a 0 byte. EvolutionsAt rejects the whole
 * table on any pointer outside 4000-7FFF or any malformed record, and ReadEvolutions turns a
 * missing or rejected table into a CoreError.
 */
#include "evolutions.h"

#include "core_error.h"
#include "rom_image.h"

namespace corvessa {

namespace {

constexpr qint32 BankSize = 0x4000;
constexpr int MaxEvolutions = 8; // more than any line needs: a longer list is no table

} // namespace

std::optional<EvolutionTable> EvolutionsAt(const QByteArray& image, qint32 offset) {
    // The lists lie in the table's own bank, which is never bank 0.
    if (offset < BankSize || qint64(offset) + 2 * InternalSpeciesCount > image.size())
        return std::nullopt;
    const qint32 bankStart = offset / BankSize * BankSize;
    // Reads past the image's end give -1, which the method and level checks reject.
    const auto byte = [&](qint64 at) { return at < image.size() ? int(quint8(image[at])) : -1; };
    EvolutionTable table;
    for (int code = 1; code <= InternalSpeciesCount; ++code) {
        const qint32 entry = offset + 2 * (code - 1);
        const int pointer = byte(entry) | byte(entry + 1) << 8;
        if (pointer < 0x4000 || pointer > 0x7FFF)
            return std::nullopt;
        // Example: a table at 0x3B000 has bankStart 0x38000, and pointer 0x705E leads to 0x38000 +
        // 0x305E = 0x3B05E.
        qint64 at = bankStart + pointer - 0x4000;
        const std::optional<int> from = FindSpeciesIndex(quint8(code));
        std::vector<Evolution> list;
        for (int method = byte(at); method != 0; method = byte(at)) {
            if (method < 1 || method > 3 || list.size() == MaxEvolutions)
                return std::nullopt;
            Evolution evolution;
            evolution.Method = EvolutionMethod(method);
            // Item evolutions carry one extra byte, the item, ahead of the level; the other
            // methods go straight to level, then species.
            if (evolution.Method == EvolutionMethod::Item)
                evolution.Item = quint8(byte(++at));
            evolution.Level = byte(++at);
            const int into = byte(++at);
            const std::optional<int> index =
                into > 0 ? FindSpeciesIndex(quint8(into)) : std::nullopt;
            if (evolution.Level < 1 || evolution.Level > 100 || !index || *index == 0)
                return std::nullopt;
            evolution.Into = *index;
            list.push_back(evolution);
            ++at;
        }
        // Codes with no species index are still read and checked, but their lists are not stored.
        if (from && *from > 0)
            table.From[size_t(*from)] = std::move(list);
    }
    return table;
}

EvolutionTable ReadEvolutions(const RomImage& image) {
    const TablePlace& place = image.Layout().Evolutions;
    if (place.Found()) {
        if (std::optional<EvolutionTable> table = EvolutionsAt(image.Data(), *place.Offset))
            return *table;
    }
    throw CoreError(QStringLiteral("Corvessa finds no evolution table in this image"));
}

} // namespace corvessa
