/*
 * Reads each species' base stats into SpeciesStats in Pokédex order, at the offsets the image's
 * layout found. It also maps the known type codes to their names. Entries are StatsEntrySize bytes
 * each, counted from the table's offset, and Mew's entry is taken from its own offset where the
 * layout gives one.
 */
#include "species_stats.h"

#include "core_error.h"
#include "rom/rom_image.h"
#include "species/species_set.h"
#include "text/byte_text.h"

namespace corvessa {

namespace {

struct TypeEntry {
    quint8 Code;
    const char* Name;
};

constexpr TypeEntry Types[] = {
    {0x00, "Normal"}, {0x01, "Fighting"}, {0x02, "Flying"},  {0x03, "Poison"}, {0x04, "Ground"},
    {0x05, "Rock"},   {0x07, "Bug"},      {0x08, "Ghost"},   {0x14, "Fire"},   {0x15, "Water"},
    {0x16, "Grass"},  {0x17, "Electric"}, {0x18, "Psychic"}, {0x19, "Ice"},    {0x1A, "Dragon"},
};

SpeciesStats ReadEntry(const RomImage& image, qint32 offset, int dex) {
    std::array<quint8, StatsEntrySize> bytes{};
    // A short read, or a first byte other than dex, means the offset does not hold this species'
    // entry. The whole read then fails rather than return wrong stats.
    if (image.ReadAt(offset, StatsEntrySize, bytes.data()) != StatsEntrySize || bytes[0] != dex)
        throw CoreError(QStringLiteral("The image holds no base stats for Pokédex number %1 at %2")
                            .arg(dex)
                            .arg(OffsetText(offset)));
    SpeciesStats stats;
    stats.Dex = dex;
    stats.Code = image.Species().Code(dex);
    // Bytes 1 to 5 are the base stats in the order Base lists them. Bytes 6 to 8 are the two types
    // and the catch rate.
    for (int i = 0; i < 5; ++i)
        stats.Base[i] = bytes[1 + i];
    stats.Type1 = bytes[6];
    stats.Type2 = bytes[7];
    stats.CatchRate = bytes[8];
    return stats;
}

} // namespace

std::optional<BaseStatsLayout> BaseStatsLayoutFor(const RomImage& image) {
    const ImageLayout& found = image.Layout();
    if (!found.BaseStats.Found())
        return std::nullopt;
    return BaseStatsLayout{*found.BaseStats.Offset, found.BaseStatsEntries(),
                           found.MewStats.Offset};
}

std::vector<SpeciesStats> ReadSpeciesStats(const RomImage& image) {
    const std::optional<BaseStatsLayout> place = BaseStatsLayoutFor(image);
    if (!place)
        throw CoreError(QStringLiteral("Corvessa finds no base stats table in this image, which "
                                       "similar strength and type themes draw from"));
    const BaseStatsLayout& layout = *place;
    std::vector<SpeciesStats> all;
    // Entries leaves out a Mew entry that lies apart, so one more is counted when there is one.
    const int count = layout.Entries + (layout.MewOffset ? 1 : 0);
    // With a separate Mew entry, number CartridgeSpeciesCount is read from MewOffset, and every
    // other number is read from the table.
    for (int dex = 1; dex <= count; ++dex)
        all.push_back(ReadEntry(image,
                                layout.MewOffset && dex == CartridgeSpeciesCount
                                    ? *layout.MewOffset
                                    : layout.TableOffset + StatsEntrySize * (dex - 1),
                                dex));
    return all;
}

const std::vector<quint8>& TypeCodes() {
    // Built once, on the first call. It keeps the order of Types, whose codes already ascend.
    static const std::vector<quint8> codes = [] {
        std::vector<quint8> list;
        for (const TypeEntry& type : Types)
            list.push_back(type.Code);
        return list;
    }();
    return codes;
}

std::optional<QString> TypeName(quint8 code) {
    for (const TypeEntry& type : Types) {
        if (type.Code == code)
            return QString::fromLatin1(type.Name);
    }
    return std::nullopt;
}

} // namespace corvessa
