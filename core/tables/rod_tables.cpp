/*
 * Finds and decodes the game's Old, Good and Super Rod tables. Every byte is read through a Probe
 * that checks its place first. Each rod reader adds its decoded entries and every byte range it
 * rested on to a Candidate. A set of offsets counts only when all three read and those ranges are
 * disjoint. ReadRodTables either takes the single passing candidate or reads each rod where the
 * image's layout put it. Held then backs Overlaps, and RodList's offset helpers turn entry indices
 * into bytes for both Super Rod layouts.
 */
#include "tables/rod_tables.h"

#include "layout/banks.h"
#include "layout/image_layout.h"
#include "layout/release.h"
#include "rom/rom_image.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace corvessa {

namespace {

constexpr quint8 LoadBc = 0x01; // ld bc, d16: the Old Rod's species and level are its operand
constexpr quint8 LoadA = 0x3E;  // ld a, d8, right after it
constexpr quint8 EndOfList = 0xFF;
// Caps each scan, so a list with no 0xFF within 256 records fails instead of running on through
// the image.
constexpr int MaxRecords = 256;
constexpr int IndexRecordSize = 3;
// A record is its map byte and four two-byte pairs: 9 bytes.
constexpr int RecordSize = 1 + 2 * MaxRodSlots;

// Bytes from From up to To, not included.
struct ByteRange {
    qint32 From;
    qint32 To;
};

// The image's bytes, each read only once its place is known to be inside the image.
class Probe {
  public:
    explicit Probe(const QByteArray& image) : Image(image) {}
    // Compares count with size - offset instead of adding, so a large offset + count cannot wrap.
    // A count of 0 at offset == size holds.
    bool Has(qint32 offset, qint32 count) const {
        return offset >= 0 && count >= 0 && count <= Image.size() - offset;
    }
    // Does no check of its own; each caller calls Has first.
    quint8 At(qint32 offset) const { return quint8(Image[offset]); }

  private:
    // A reference, so the QByteArray must outlive the Probe.
    const QByteArray& Image;
};

struct Candidate {
    EncounterSlot OldRod;
    std::array<EncounterSlot, GoodRodSlots> GoodRod{};
    std::vector<RodList> SuperRod;
    std::vector<ByteRange> Ranges; // every byte the tables and their checks rest on
};

// Returns the list already at offset, or appends one. Maps whose records point at the same group
// all land in one list's Maps, which keeps the layout and count of its first reading. The
// reference is valid only until the next emplace_back.
RodList& ListAt(std::vector<RodList>& lists, qint32 offset, SuperRodLayout layout, int count) {
    const auto same = [&](const RodList& list) { return list.Offset == offset; };
    const auto it = std::find_if(lists.begin(), lists.end(), same);
    if (it != lists.end())
        return *it;
    RodList& list = lists.emplace_back();
    list.Offset = offset;
    list.SlotsOffset = offset + 1;
    list.Layout = layout;
    list.Count = count;
    return list;
}

// The index: (map, pointer) records up to a map byte 0xFF; each pointer leads, in the index's
// own bank, to a count from 1 to 4 and that many pairs. The first record of a map is the one
// the game finds.
bool ReadGroups(const Probe& probe, qint32 index, Candidate& found) {
    // Each pointer is a 16-bit address in 0x4000–0x7FFF, resolved in the bank of the index itself.
    const int bank = BankOf(index);
    // Only a map's first record becomes a list; a repeated map's record must still pass every
    // check but adds nothing.
    std::array<bool, 256> seen{};
    for (int i = 0; i < MaxRecords; ++i) {
        const qint32 at = index + IndexRecordSize * i;
        if (!probe.Has(at, 1))
            return false;
        const quint8 map = probe.At(at);
        if (map == EndOfList) {
            // The index's range covers every record and the end byte: two records at 0x100 give
            // [0x100, 0x107).
            found.Ranges.push_back({index, at + 1});
            return true;
        }
        if (!probe.Has(at, IndexRecordSize))
            return false;
        const int pointer = probe.At(at + 1) | probe.At(at + 2) << 8;
        if (pointer < 0x4000 || pointer > 0x7FFF)
            return false;
        const qint32 group = BankedOffset(bank, pointer);
        if (!probe.Has(group, 1))
            return false;
        const int count = probe.At(group);
        // The count must be 1 to 4 and its pairs must lie inside the image; a count of 3 needs 6
        // bytes after the count byte.
        if (count < 1 || count > MaxRodSlots || !probe.Has(group + 1, 2 * count))
            return false;
        if (seen[map])
            continue;
        seen[map] = true;
        ListAt(found.SuperRod, group, SuperRodLayout::Groups, count).Maps.append(map);
    }
    return false;
}

// Yellow's records: a map byte and four pairs each, up to a map byte 0xFF.
bool ReadRecords(const Probe& probe, qint32 first, Candidate& found) {
    // Each record is its own list, always of four entries, and all records are one range.
    std::array<bool, 256> seen{};
    for (int i = 0; i < MaxRecords; ++i) {
        const qint32 at = first + RecordSize * i;
        if (!probe.Has(at, 1))
            return false;
        const quint8 map = probe.At(at);
        if (map == EndOfList) {
            found.Ranges.push_back({first, at + 1});
            return true;
        }
        if (!probe.Has(at, RecordSize))
            return false;
        if (seen[map])
            continue;
        seen[map] = true;
        ListAt(found.SuperRod, at, SuperRodLayout::Records, MaxRodSlots).Maps.append(map);
    }
    return false;
}

// Tables that share bytes, other than one group behind several maps, are no layout a game
// has: an edit of one would rewrite the other, or a count.
bool Disjoint(std::vector<ByteRange> ranges) {
    // Sorted by start, any overlap shows between neighbours. Touching ranges, where To equals the
    // next From, pass.
    std::sort(ranges.begin(), ranges.end(),
              [](const ByteRange& a, const ByteRange& b) { return a.From < b.From; });
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].From < ranges[i - 1].To)
            return false;
    }
    return true;
}

// The operand of the ld bc is at old, so old must be past byte 0. Five bytes from old - 1 are
// checked: the opcode, the species and level, the ld a opcode and its operand, which must be 0x01.
bool ReadOld(const Probe& probe, qint32 old, Candidate& found) {
    if (old <= 0 || !probe.Has(old - 1, 5) || probe.At(old - 1) != LoadBc ||
        probe.At(old + 2) != LoadA || probe.At(old + 3) != 0x01)
        return false;
    found.OldRod = {probe.At(old + 1), probe.At(old)};
    found.Ranges.push_back({old - 1, old + 4});
    return true;
}

bool ReadGood(const Probe& probe, qint32 good, Candidate& found) {
    // Only the bounds are checked: two pairs, level then species, in 4 bytes.
    if (good <= 0 || !probe.Has(good, 2 * GoodRodSlots))
        return false;
    for (int i = 0; i < GoodRodSlots; ++i)
        found.GoodRod[i] = {probe.At(good + 2 * i), probe.At(good + 2 * i + 1)};
    found.Ranges.push_back({good, good + 2 * GoodRodSlots});
    return true;
}

bool ReadSuper(const Probe& probe, qint32 first, SuperRodLayout layout, Candidate& found) {
    const bool read =
        first > 0 && (layout == SuperRodLayout::Groups ? ReadGroups(probe, first, found)
                                                       : ReadRecords(probe, first, found));
    if (!read)
        return false;
    // A group's range is its count byte through its last pair; a count of 3 at 0x200 gives [0x200,
    // 0x207). Records already got one span from ReadRecords.
    if (layout == SuperRodLayout::Groups) {
        for (const RodList& list : found.SuperRod)
            found.Ranges.push_back({list.Offset, list.SlotsOffset + 2 * list.Count});
    }
    // Every byte read here passed Has, when its group or record was checked.
    for (RodList& list : found.SuperRod) {
        for (int i = 0; i < list.Count; ++i)
            list.Slots[i] = {probe.At(list.LevelOffset(i)), probe.At(list.SpeciesOffset(i))};
    }
    return true;
}

// The layout matters only for the Super Rod.
bool ReadRod(const Probe& probe, RodKind kind, qint32 offset, SuperRodLayout layout,
             Candidate& found) {
    switch (kind) {
    case RodKind::Old:
        return ReadOld(probe, offset, found);
    case RodKind::Good:
        return ReadGood(probe, offset, found);
    case RodKind::Super:
        break;
    }
    return ReadSuper(probe, offset, layout, found);
}

// All three rods must read and no two ranges may overlap. A Good Rod pair inside the Super Rod
// index, for one, rejects the set.
std::optional<Candidate> ReadCandidate(const QByteArray& image, const RodOffsets& offsets) {
    const Probe probe(image);
    Candidate found;
    for (RodKind kind : {RodKind::Old, RodKind::Good, RodKind::Super}) {
        if (!ReadRod(probe, kind, offsets.Of(kind), offsets.Layout, found))
            return std::nullopt;
    }
    if (!Disjoint(found.Ranges))
        return std::nullopt;
    return found;
}

} // namespace

// A group picks each of its Count entries 1 time out of Count. A record uses RecordChances out of
// 256, which sum to 256: entry 0 is picked 102 out of 256, about 39.8%.
int RodList::Chance(int i) const {
    return Layout == SuperRodLayout::Groups ? 1 : RecordChances[i];
}

int RodList::OutOf() const {
    return Layout == SuperRodLayout::Groups ? Count : 256;
}

// A group's pair is level then species, a record's species then level. With SlotsOffset 0x201,
// entry 1 of a group has its level at 0x203 and species at 0x204; a record has them the other way
// round.
qint32 RodList::LevelOffset(int i) const {
    return SlotsOffset + 2 * i + (Layout == SuperRodLayout::Groups ? 0 : 1);
}

qint32 RodList::SpeciesOffset(int i) const {
    return SlotsOffset + 2 * i + (Layout == SuperRodLayout::Groups ? 1 : 0);
}

bool RodTablesHold(const QByteArray& image, const RodOffsets& offsets) {
    return ReadCandidate(image, offsets).has_value();
}

// Checks one rod on its own: its ranges, such as the index and its groups, must not overlap each
// other.
std::optional<std::vector<std::pair<qint32, qint32>>>
RodHolds(const QByteArray& image, RodKind kind, qint32 offset, SuperRodLayout layout) {
    Candidate found;
    if (!ReadRod(Probe(image), kind, offset, layout, found) || !Disjoint(found.Ranges))
        return std::nullopt;
    std::vector<std::pair<qint32, qint32>> ranges;
    for (const ByteRange& range : found.Ranges)
        ranges.emplace_back(range.From, range.To);
    return ranges;
}

// Clearing first leaves every rod absent and Held empty on failure. Two passing candidates are
// ambiguous, so none is taken.
void RodTables::ReadRodTables(const RomImage& image, std::span<const RodOffsets> candidates) {
    *this = {};
    std::optional<Candidate> only;
    RodOffsets where;
    int holding = 0;
    for (const RodOffsets& offsets : candidates) {
        std::optional<Candidate> found = ReadCandidate(image.Data(), offsets);
        if (!found)
            continue;
        ++holding;
        only = std::move(found);
        where = offsets;
    }
    if (holding != 1)
        return;
    Found = {true, true, true};
    Offsets = where;
    OldRod = only->OldRod;
    GoodRod = only->GoodRod;
    SuperRod = std::move(only->SuperRod);
    for (const ByteRange& range : only->Ranges)
        Held.emplace_back(range.From, range.To);
}

// No Disjoint check here. A rod that fails to read stays absent, and the others still load.
void RodTables::ReadRodTables(const RomImage& image) {
    *this = {};
    const ImageLayout& layout = image.Layout();
    const Probe probe(image.Data());
    Candidate found;
    Offsets.Layout = layout.SuperRodForm;
    for (RodKind kind : {RodKind::Old, RodKind::Good, RodKind::Super}) {
        const TablePlace& place = layout.Rod(kind);
        // The layout's reason is kept for every rod, read or not.
        Problems[size_t(kind)] = layout.RodProblem(kind);
        // The layout checked each rod, and that no two share a byte.
        Candidate one;
        if (!place.Found() || !ReadRod(probe, kind, *place.Offset, layout.SuperRodForm, one))
            continue;
        Found[size_t(kind)] = true;
        if (kind == RodKind::Old)
            found.OldRod = one.OldRod;
        else if (kind == RodKind::Good)
            found.GoodRod = one.GoodRod;
        else
            found.SuperRod = std::move(one.SuperRod);
        // Ranges from each rod read are gathered, so Overlaps covers all of them.
        found.Ranges.insert(found.Ranges.end(), one.Ranges.begin(), one.Ranges.end());
        (kind == RodKind::Old    ? Offsets.OldRod
         : kind == RodKind::Good ? Offsets.GoodRod
                                 : Offsets.SuperRod) = *place.Offset;
    }
    OldRod = found.OldRod;
    GoodRod = found.GoodRod;
    SuperRod = std::move(found.SuperRod);
    for (const ByteRange& range : found.Ranges)
        Held.emplace_back(range.From, range.To);
}

bool RodTables::Overlaps(qint32 offset, qint32 length) const {
    return std::any_of(Held.begin(), Held.end(), [&](const std::pair<qint32, qint32>& range) {
        // Half-open ranges: with [0x200, 0x207), 2 bytes at 0x206 overlap, and at 0x207 they
        // don't.
        return offset < range.second && range.first < offset + length;
    });
}

// The Old Rod gives its two operand bytes, the Good Rod its four, and each Super Rod list two per
// entry. A group behind several maps is one list, so its bytes come once.
std::vector<qint32> RodTables::EntryOffsets() const {
    std::vector<qint32> offsets;
    if (Has(RodKind::Old))
        offsets = {Offsets.OldRod, Offsets.OldRod + 1};
    for (int i = 0; Has(RodKind::Good) && i < 2 * GoodRodSlots; ++i)
        offsets.push_back(Offsets.GoodRod + i);
    for (const RodList& list : SuperRod) {
        for (int i = 0; i < list.Count; ++i) {
            offsets.push_back(list.LevelOffset(i));
            offsets.push_back(list.SpeciesOffset(i));
        }
    }
    return offsets;
}

const RodList* RodTables::SuperRodFor(int map) const {
    for (const RodList& list : SuperRod) {
        if (list.Maps.contains(map))
            return &list;
    }
    return nullptr;
}

RodList* RodTables::SuperRodFor(int map) {
    // as_const picks the const search; the cast only undoes the const it added, since this is not
    // const.
    return const_cast<RodList*>(std::as_const(*this).SuperRodFor(map));
}

QList<int> RodTables::SharedWith(int map) const {
    const RodList* list = SuperRodFor(map);
    if (!list)
        return {};
    // Maps is in index order, so the copy is sorted after map itself is removed.
    QList<int> others = list->Maps;
    others.removeAll(map);
    std::sort(others.begin(), others.end());
    return others;
}

} // namespace corvessa
