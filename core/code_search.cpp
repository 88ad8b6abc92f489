#include "code_search.h"

#include "encounter_block.h"
#include "symbol_file.h"

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

namespace corvessa {

namespace {

constexpr int Any = -1; // an operand the search takes as it comes
constexpr qint32 BankSize = 0x4000;
constexpr int StatsSize = 28;

using Pattern = std::span<const int>;

// LoadWildData up to the water rate: ld hl, WildDataPointers; ld a, [wCurMap]; ld c, a;
// ld b, 0; add hl, bc twice; ld a, [hli]; ld h, [hl]; ld l, a; then the grass rate, the
// grass copy with its byte count, the skip past it with the same count, and the water rate.
constexpr int WildLoader[] = {0x21, Any,  Any,  0xFA, Any,  Any, 0x4F, 0x06, 0x00, 0x09, 0x09,
                              0x2A, 0x66, 0x6F, 0x2A, 0xEA, Any, Any,  0xA7, 0x28, Any,  0xE5,
                              0x11, Any,  Any,  0x01, Any,  Any, 0xCD, Any,  Any,  0xE1, 0x01,
                              Any,  Any,  0x09, 0x2A, 0xEA, Any, Any,  0xA7};
constexpr int WildGrassCount = 26;
constexpr int WildSkipCount = 33;
// The water copy after it: `ret z` as the cartridges have it, or `jr z` past the copy.
constexpr int WaterByRet[] = {0xC8, 0x11, Any, Any, 0x01, Any, Any};
constexpr int WaterByJump[] = {0x28, Any, 0x11, Any, Any, 0x01, Any, Any};

// ItemUseOldRod: call FishingInit; jp c, ItemUseNotTime; lb bc, level, species; ld a, 1;
// jr RodResponse.
constexpr int OldRodCode[] = {0xCD, Any, Any,  0xDA, Any,  Any, 0x01,
                              Any,  Any, 0x3E, 0x01, 0x18, Any};
constexpr int OldRodSpecies = 7;
constexpr int OldRodJump = 11;

// ItemUseGoodRod: draws one of two (level, species) pairs from GoodRodMons.
constexpr int GoodRodCode[] = {0xCD, Any,  Any,  0xDA, Any,  Any,  0xCD, Any,  Any,  0xCB,
                               0x3F, 0x38, Any,  0xE6, 0x03, 0xFE, 0x02, 0x30, Any,  0x21,
                               Any,  Any,  0x87, 0x4F, 0x06, 0x00, 0x09, 0x46, 0x23, 0x4E,
                               0xA7, 0x3E, 0x00, 0x17, 0xEE, 0x01, 0x18, Any};
constexpr int GoodRodTable = 20;
constexpr int GoodRodJump = 36;

// ReadSuperRodData of Red, Green and Blue: IsInArray over 3-byte (map, group) records of
// SuperRodData, then the group's count and pairs.
constexpr int SuperRodGroupsCode[] = {0xFA, Any,  Any,  0x11, 0x03, 0x00, 0x21, Any,  Any,
                                      0xCD, Any,  Any,  0x38, Any,  0x1E, 0x02, 0xC9, 0x23,
                                      0x2A, 0x66, 0x6F, 0x46, 0x23, 0x1E, 0x00};
constexpr int SuperRodGroupsTable = 7;

// Yellow's ReadSuperRodData: a walk over 9-byte (map, four pairs) records of
// SuperRodFishingSlots up to 0xFF.
constexpr int SuperRodRecordsCode[] = {0xFA, Any,  Any,  0x4F, 0x21, Any,  Any,
                                       0x2A, 0xFE, 0xFF, 0x28, Any,  0xB9, 0x28,
                                       Any,  0x11, 0x08, 0x00, 0x19, 0x18, Any};
constexpr int SuperRodRecordsTable = 5;

// GetMonHeader's own species: ld a, [wPokedexNum]; dec a; ld bc, BASE_DATA_SIZE;
// ld hl, BaseStats; call AddNTimes; ld de, wMonHeader; ld bc, BASE_DATA_SIZE; call CopyData.
constexpr int BaseStatsCode[] = {0xFA, Any,       Any,  0x3D, 0x01, StatsSize, 0x00, 0x21,
                                 Any,  Any,       0xCD, Any,  Any,  0x11,      Any,  Any,
                                 0x01, StatsSize, 0x00, 0xCD, Any,  Any};
constexpr int BaseStatsTable = 8;
// Its start, which switches to the bank of BaseStats: ldh a, [hLoadedROMBank]; push af;
// ld a, BANK(BaseStats).
constexpr int BankSwitch[] = {0xF0, Any, 0xF5, 0x3E, Any};
constexpr int BankSwitchBank = 4;
constexpr int BankSwitchReach = 96;
// Mew apart: ld hl, MewBaseStats; ld de, wMonHeader; ld bc, BASE_DATA_SIZE;
// ld a, BANK(MewBaseStats); call FarCopyData.
constexpr int MewStatsCode[] = {0x21,      Any,  Any,  0x11, Any,  Any, 0x01,
                                StatsSize, 0x00, 0x3E, Any,  0xCD, Any, Any};
constexpr int MewStatsTable = 1;
constexpr int MewStatsBank = 10;
constexpr int MewStatsReach = 48;

bool MatchesAt(const QByteArray& image, qint32 at, Pattern pattern) {
    if (at < 0 || qsizetype(pattern.size()) > image.size() - at)
        return false;
    const char* bytes = image.constData() + at;
    int i = 0;
    for (int expected : pattern) {
        if (expected != Any && quint8(bytes[i]) != expected)
            return false;
        ++i;
    }
    return true;
}

// Every offset in [from, to) where pattern matches.
std::vector<qint32> FindAll(const QByteArray& image, Pattern pattern, qint32 from = 0,
                            qint32 to = -1) {
    std::vector<qint32> found;
    const int first = pattern.front();
    const qint32 end = to < 0 ? qint32(image.size()) : std::min<qint32>(to, image.size());
    const char* bytes = image.constData();
    for (qint32 at = std::max(from, 0); at < end; ++at) {
        if (quint8(bytes[at]) == first && MatchesAt(image, at, pattern))
            found.push_back(at);
    }
    return found;
}

int Word(const QByteArray& image, qint32 at) {
    return quint8(image[at]) | quint8(image[at + 1]) << 8;
}

// A jr's target: the address after it plus its signed operand.
qint32 JumpTarget(const QByteArray& image, qint32 jr) {
    return jr + 2 + qint8(quint8(image[jr + 1]));
}

// The file offset an address read by code at offset leads to: bank 0 for a home address,
// else the code's own bank, which must be a switchable one.
std::optional<qint32> SameBankOffset(qint32 code, int address) {
    if (address < BankSize)
        return address;
    const int bank = code / BankSize;
    if (bank == 0)
        return std::nullopt;
    return RomOffsetFor(bank, address);
}

QString Hex(qint32 offset) {
    return QLatin1Char('$') + QString::number(offset, 16).toUpper();
}

// One table from the places that read it: none, one, or several that disagree.
CodeFind Settle(const std::vector<qint32>& tables, const QString& what) {
    CodeFind find;
    find.Matches = int(tables.size());
    std::vector<qint32> distinct = tables;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() == 1) {
        find.Offset = distinct.front();
    } else if (distinct.size() > 1) {
        QStringList places;
        for (qint32 offset : distinct)
            places.append(Hex(offset));
        find.Problem = QStringLiteral("The image's code reads %1 from %2 different places "
                                      "(%3); none is used")
                           .arg(what)
                           .arg(distinct.size())
                           .arg(places.join(QStringLiteral(", ")));
    }
    return find;
}

void FindWild(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> tables;
    std::vector<int> banks;
    int badCount = 0;
    for (qint32 at : FindAll(image, WildLoader)) {
        const qint32 tail = at + qint32(std::size(WildLoader));
        qint32 water = 0;
        if (MatchesAt(image, tail, WaterByRet))
            water = tail + 5;
        else if (MatchesAt(image, tail, WaterByJump))
            water = tail + 6;
        else
            continue;
        const std::optional<qint32> table = SameBankOffset(at, Word(image, at + 1));
        if (!table || at / BankSize == 0)
            continue;
        for (int count : {Word(image, at + WildGrassCount), Word(image, at + WildSkipCount),
                          Word(image, water)}) {
            if (count != 2 * SlotCount && badCount == 0)
                badCount = count;
        }
        tables.push_back(*table);
        banks.push_back(at / BankSize);
    }
    found.Wild = Settle(tables, QStringLiteral("the wild pointer table"));
    if (badCount != 0) {
        found.Wild.Offset.reset();
        found.Wild.Problem = SlotCountMessage(badCount);
        found.WildSlotBytes = badCount;
        return;
    }
    if (found.Wild.Offset)
        found.WildBank = banks.front();
}

void FindRods(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> goodTables;
    std::vector<qint32> responses; // where each Good Rod routine jumps to
    for (qint32 at : FindAll(image, GoodRodCode)) {
        if (const std::optional<qint32> table =
                SameBankOffset(at, Word(image, at + GoodRodTable))) {
            goodTables.push_back(*table);
            responses.push_back(JumpTarget(image, at + GoodRodJump));
        }
    }
    found.GoodRod = Settle(goodTables, QStringLiteral("the Good Rod's list"));

    // The Old Rod shares RodResponse with the Good Rod, where the Good Rod is known.
    std::vector<qint32> oldRods;
    for (qint32 at : FindAll(image, OldRodCode)) {
        const qint32 response = JumpTarget(image, at + OldRodJump);
        if (found.GoodRod.Offset &&
            std::find(responses.begin(), responses.end(), response) == responses.end())
            continue;
        oldRods.push_back(at + OldRodSpecies);
    }
    found.OldRod = Settle(oldRods, QStringLiteral("the Old Rod's entry"));

    std::vector<qint32> groups;
    for (qint32 at : FindAll(image, SuperRodGroupsCode)) {
        if (const std::optional<qint32> t =
                SameBankOffset(at, Word(image, at + SuperRodGroupsTable)))
            groups.push_back(*t);
    }
    std::vector<qint32> records;
    for (qint32 at : FindAll(image, SuperRodRecordsCode)) {
        if (const std::optional<qint32> t =
                SameBankOffset(at, Word(image, at + SuperRodRecordsTable)))
            records.push_back(*t);
    }
    if (!groups.empty() && !records.empty()) {
        found.SuperRod.Matches = int(groups.size() + records.size());
        found.SuperRod.Problem =
            QStringLiteral("The image's code reads Super Rod data in two forms; none is used");
        return;
    }
    found.SuperRodForm = records.empty() ? SuperRodLayout::Groups : SuperRodLayout::Records;
    found.SuperRod =
        Settle(records.empty() ? groups : records, QStringLiteral("the Super Rod data"));
}

void FindBaseStats(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> tables;
    std::vector<qint32> mews;
    for (qint32 at : FindAll(image, BaseStatsCode)) {
        const std::vector<qint32> starts = FindAll(image, BankSwitch, at - BankSwitchReach, at);
        if (starts.empty())
            continue;
        const int bank = quint8(image[starts.back() + BankSwitchBank]);
        const std::optional<qint32> table = RomOffsetFor(bank, Word(image, at + BaseStatsTable));
        if (!table)
            continue;
        tables.push_back(*table);
        const qint32 after = at + qint32(std::size(BaseStatsCode));
        for (qint32 mew : FindAll(image, MewStatsCode, after, after + MewStatsReach)) {
            if (const std::optional<qint32> offset = RomOffsetFor(
                    quint8(image[mew + MewStatsBank]), Word(image, mew + MewStatsTable))) {
                mews.push_back(*offset);
                break;
            }
        }
    }
    found.BaseStats = Settle(tables, QStringLiteral("the base stats"));
    found.MewStats = Settle(mews, QStringLiteral("Mew's base stats"));
}

} // namespace

QString SlotCountMessage(int byteCount) {
    return QStringLiteral("The wild tables of this image have %1 slots; Corvessa edits tables "
                          "of 10 slots only")
        .arg(byteCount / 2);
}

CodeTables SearchCode(const QByteArray& image) {
    CodeTables found;
    FindWild(image, found);
    FindRods(image, found);
    FindBaseStats(image, found);
    return found;
}

} // namespace corvessa
