/*
 * Reads and validates the evolution pointer table. EvolutionsAt takes one two-byte little-endian
 * pointer per species code, follows it into the table's bank, and parses the list there with
 * ListAt. Any value out of range rejects the whole table with nullopt. Lists are stored by species
 * index, and codes the set maps to no species are dropped. ReadEvolutions takes the offset from
 * the image layout and turns a missing or rejected table into a CoreError.
 */
#include "species/evolutions.h"

#include "core_error.h"
#include "layout/banks.h"
#include "layout/image_layout.h"
#include "rom/rom_image.h"

#include <algorithm>

namespace corvessa {

namespace {

// Eevee has three; a hack may give more, but a longer list is no table.
constexpr int MaxEvolutions = 8;
constexpr int MaxLevel = 100;

// One species' list at at, read only within the bank that starts at bankStart.
std::optional<std::vector<Evolution>> ListAt(const QByteArray& image, qint64 at, qint64 bankStart,
                                             const SpeciesSet& species) {
    // Reads stop at the bank's end or the image's end, whichever comes first. Past that, next()
    // gives -1, which is not 0, so the loop goes on and the method check rejects it.
    const qint64 end = std::min<qint64>(bankStart + BankSize, image.size());
    const auto next = [&]() -> int { return at < end ? int(quint8(image[at++])) : -1; };
    std::vector<Evolution> list;
    for (int method = next(); method != 0; method = next()) {
        // The size test comes before an entry is parsed, so at most MaxEvolutions entries are
        // accepted.
        if (method < 1 || method > 3 || list.size() == MaxEvolutions)
            return std::nullopt; // past the bank too: a list that does not end there
        Evolution evolution;
        evolution.Method = EvolutionMethod(method);
        if (evolution.Method == EvolutionMethod::Item) {
            const int item = next();
            if (item <= 0)
                return std::nullopt;
            evolution.Item = quint8(item);
        }
        // The level byte is read for every method, so for Item and Trade it must also lie in 1 to
        // MaxLevel.
        evolution.Level = next();
        const int into = next();
        // A code byte of 0, or -1 past the end, is not looked up and fails the check below.
        const std::optional<int> index = into > 0 ? species.IndexOf(quint8(into)) : std::nullopt;
        if (evolution.Level < 1 || evolution.Level > MaxLevel || !index)
            return std::nullopt;
        evolution.Into = *index;
        list.push_back(evolution);
    }
    return list;
}

} // namespace

std::optional<EvolutionTable> EvolutionsAt(const QByteArray& image, qint32 offset,
                                           const SpeciesSet& species) {
    // The table and its lists lie in one bank, which is never bank 0.
    const qint32 bankStart = BankOf(offset) * BankSize;
    const int codes = species.CodeCount();
    // Rejects bank 0, and a table whose 2 bytes per code would cross the bank end or the image
    // end.
    if (offset < BankSize || offset + 2 * codes > bankStart + BankSize ||
        qint64(offset) + 2 * codes > image.size())
        return std::nullopt;
    EvolutionTable table;
    table.From.resize(size_t(species.Count()) + 1);
    for (int code = 1; code <= codes; ++code) {
        const qint32 entry = offset + 2 * (code - 1);
        // The pointer is low byte first. It must lie in the switchable window, BankSize to 2 *
        // BankSize - 1, and BankedOffset places it in the table's own bank.
        const int pointer = quint8(image[entry]) | quint8(image[entry + 1]) << 8;
        if (pointer < BankSize || pointer >= 2 * BankSize)
            return std::nullopt;
        std::optional<std::vector<Evolution>> list =
            ListAt(image, BankedOffset(BankOf(offset), pointer), bankStart, species);
        if (!list)
            return std::nullopt;
        // A code with no species index still has its list validated, so a bad list there rejects
        // the table, but nothing is stored for it.
        const std::optional<int> from = species.IndexOf(quint8(code));
        if (from)
            table.From[size_t(*from)] = std::move(*list);
    }
    return table;
}

QString NoEvolutionsMessage(const QString& why) {
    const QString message = QStringLiteral("Corvessa finds no evolution table in this image, "
                                           "which evolving by level and same-stage draws need");
    return why.isEmpty() ? message : QStringLiteral("%1: %2").arg(message, why);
}

EvolutionTable ReadEvolutions(const RomImage& image) {
    const ImageLayout& layout = image.Layout();
    // A table the layout found but EvolutionsAt rejects also reaches the throw, carrying the
    // layout's EvolutionsProblem as the reason when there is one.
    if (layout.Evolutions.Found()) {
        if (std::optional<EvolutionTable> table =
                EvolutionsAt(image.Data(), *layout.Evolutions.Offset, layout.Species))
            return *table;
    }
    throw CoreError(NoEvolutionsMessage(layout.EvolutionsProblem));
}

} // namespace corvessa
