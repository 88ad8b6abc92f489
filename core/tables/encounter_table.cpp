/*
 * Builds EncounterTable views over land, water and rod tables. Each slot records the image offsets
 * of its level and species bytes, its chance, and the total the chance is out of. A table's slots
 * can then be summed into chances per species. Land and water slots lie at fixed steps from the
 * rate byte, while rod tables take their offsets from the rod data.
 */
#include "tables/encounter_table.h"

#include "tables/rod_tables.h"

#include <algorithm>
#include <span>

namespace corvessa {

namespace {

// A rod table of entries, entry i read from levelAt(i) and speciesAt(i).
template <typename LevelOf, typename SpeciesOf>
EncounterTable RodTable(TableKind kind, qint32 offset, std::span<const EncounterSlot> entries,
                        LevelOf levelAt, SpeciesOf speciesAt) {
    EncounterTable table;
    table.Kind = kind;
    table.Offset = offset;
    // Slots follows the entries given, and Block.Slots follows it so that Block.Slot reads only
    // these; each slot's offsets come from the two callbacks.
    table.Slots = int(entries.size());
    table.Block.Slots = table.Slots;
    for (int i = 0; i < table.Slots; ++i) {
        table.Block.SetSlot(i, entries[size_t(i)]);
        table.LevelAt[size_t(i)] = levelAt(i);
        table.SpeciesAt[size_t(i)] = speciesAt(i);
    }
    return table;
}

} // namespace

QString KindName(TableKind kind) {
    switch (kind) {
    case TableKind::Land:
        return QStringLiteral("land");
    case TableKind::Water:
        return QStringLiteral("water");
    case TableKind::OldRod:
        return QStringLiteral("Old Rod");
    case TableKind::GoodRod:
        return QStringLiteral("Good Rod");
    case TableKind::SuperRod:
        // Super Rod falls through to the return below, which also serves any value outside the
        // enum.
        break;
    }
    return QStringLiteral("Super Rod");
}

std::vector<int> EncounterTable::MapsReadingAs(TableKind kind) const {
    std::vector<int> maps;
    for (size_t i = 0; i < Maps.size(); ++i) {
        if (ReadAs[i] == kind)
            maps.push_back(Maps[i]);
    }
    return maps;
}

qint32 EncounterTable::RodFirst() const {
    // An Old Rod at 100 has its species at 100 and its level at 101, so RodFirst gives 100 and
    // RodEnd gives 102, one past the last byte.
    qint32 first = Offset;
    for (int i = 0; i < Slots; ++i)
        first = std::min({first, LevelAt[size_t(i)], SpeciesAt[size_t(i)]});
    return first;
}

qint32 EncounterTable::RodEnd() const {
    qint32 end = Offset + 1;
    for (int i = 0; i < Slots; ++i)
        end = std::max({end, LevelAt[size_t(i)] + 1, SpeciesAt[size_t(i)] + 1});
    return end;
}

EncounterTable LandOrWaterTable(TableKind kind, qint32 offset, const EncounterBlock& block,
                                const WildSlots& shape) {
    EncounterTable table;
    table.Kind = kind;
    table.Offset = offset;
    table.Block = block;
    // The block's slot count is overwritten with the image's shape, so a hack with fewer slots
    // reads fewer. At offset 0x200, slot 9's level lies at 0x213 and its species at 0x214.
    table.Block.Slots = shape.Count;
    table.Slots = shape.Count;
    for (int i = 0; i < shape.Count; ++i) {
        table.LevelAt[size_t(i)] = offset + EncounterBlock::LevelByte(i);
        table.SpeciesAt[size_t(i)] = offset + EncounterBlock::SpeciesByte(i);
        table.Chances[size_t(i)] = shape.Chances[size_t(i)];
    }
    return table;
}

EncounterTable OldRodTable(const RodTables& rods) {
    const qint32 old = rods.Offsets.OldRod;
    // The Old Rod's single entry stores the species byte first, then the level; it is chosen every
    // time, 1 out of 1.
    EncounterTable table = RodTable(
        TableKind::OldRod, old, std::span(&rods.OldRod, 1), [&](int) { return old + 1; },
        [&](int) { return old; });
    table.Chances[0] = 1;
    table.OutOf = 1;
    return table;
}

EncounterTable GoodRodTable(const RodTables& rods) {
    const qint32 good = rods.Offsets.GoodRod;
    // Good Rod entries are level-then-species pairs, each slot equally likely at 1 out of
    // GoodRodSlots.
    EncounterTable table = RodTable(
        TableKind::GoodRod, good, rods.GoodRod, [&](int i) { return good + 2 * i; },
        [&](int i) { return good + 2 * i + 1; });
    for (int i = 0; i < GoodRodSlots; ++i)
        table.Chances[size_t(i)] = 1;
    table.OutOf = GoodRodSlots;
    return table;
}

EncounterTable SuperRodTable(const RodList& list) {
    EncounterTable table = RodTable(
        TableKind::SuperRod, list.Offset, std::span(list.Slots.data(), size_t(list.Count)),
        [&](int i) { return list.LevelOffset(i); }, [&](int i) { return list.SpeciesOffset(i); });
    for (int i = 0; i < list.Count; ++i)
        table.Chances[size_t(i)] = list.Chance(i);
    table.OutOf = list.OutOf();
    table.Maps.assign(list.Maps.begin(), list.Maps.end());
    // Maps are sorted and each is marked as read as Super Rod, so MapsReadingAs(SuperRod) returns
    // all of them.
    std::sort(table.Maps.begin(), table.Maps.end());
    table.ReadAs.assign(table.Maps.size(), TableKind::SuperRod);
    return table;
}

QString ChancePercent(int chance, int outOf) {
    // One decimal place: 51 of 256 gives "19.9%".
    return QString::number(100.0 * chance / outOf, 'f', 1) + QLatin1Char('%');
}

std::vector<SpeciesChance> SpeciesChances(const EncounterTable& table) {
    std::vector<SpeciesChance> chances;
    for (int i = 0; i < table.Slots; ++i) {
        const quint8 code = table.Block.Slot(i).Species;
        const int chance = table.Chances[size_t(i)];
        // Slots with the same code, 0 included, merge into one entry: a code in two slots with
        // chances 51 and 25 gets 76.
        auto found = std::find_if(chances.begin(), chances.end(),
                                  [code](const SpeciesChance& e) { return e.Species == code; });
        if (found == chances.end())
            chances.push_back({code, chance, table.OutOf});
        else
            found->Chance += chance;
    }
    // Sorted by chance, highest first; equal chances keep the order of their first slot.
    std::stable_sort(
        chances.begin(), chances.end(),
        [](const SpeciesChance& a, const SpeciesChance& b) { return a.Chance > b.Chance; });
    return chances;
}

std::vector<SpeciesChance> SpeciesChances(const EncounterBlock& block, const WildSlots& shape) {
    // Offset 0 and the Land kind only affect offsets and labels, which the chances ignore.
    return SpeciesChances(LandOrWaterTable(TableKind::Land, 0, block, shape));
}

} // namespace corvessa
