#include "layout/code_search.h"

#include "layout/banks.h"
#include "layout/code_pattern.h"
#include "layout/symbol_file.h"
#include "tables/encounter_block.h"
#include "text/byte_text.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

namespace corvessa {

namespace {

using namespace code;

constexpr int StatsSize = 28;

// The patterns keep one instruction a line, as the disassemblies write them.
// clang-format off

// LoadWildData up to the water rate, with its grass copy's byte count and the skip past it.
constexpr int WildLoader[] = {
    0x21, Any, Any,   // ld hl, WildDataPointers
    0xFA, Any, Any,   // ld a, [wCurMap]
    0x4F,             // ld c, a
    0x06, 0x00,       // ld b, 0
    0x09,             // add hl, bc
    0x09,             // add hl, bc
    0x2A,             // ld a, [hli]
    0x66,             // ld h, [hl]
    0x6F,             // ld l, a
    0x2A,             // ld a, [hli]
    0xEA, Any, Any,   // ld [wGrassRate], a
    0xA7,             // and a
    0x28, Any,        // jr z, .NoGrassData
    0xE5,             // push hl
    0x11, Any, Any,   // ld de, wGrassMons
    0x01, Any, Any,   // ld bc, WILDDATA_LENGTH - 1
    0xCD, Any, Any,   // call CopyData
    0xE1,             // pop hl
    0x01, Any, Any,   // ld bc, WILDDATA_LENGTH - 1
    0x09,             // add hl, bc
    0x2A,             // ld a, [hli]
    0xEA, Any, Any,   // ld [wWaterRate], a
    0xA7,             // and a
};
constexpr int WildGrassCount = 26;
constexpr int WildSkipCount = 33;
// The water copy after it: `ret z` as the cartridges have it, or a `jr z` past the copy.
constexpr int WaterByRet[] = {
    0xC8,             // ret z
    0x11, Any, Any,   // ld de, wWaterMons
    0x01, Any, Any,   // ld bc, WILDDATA_LENGTH - 1
};
constexpr int WaterByJump[] = {
    0x28, Any,        // jr z, .done
    0x11, Any, Any,   // ld de, wWaterMons
    0x01, Any, Any,   // ld bc, WILDDATA_LENGTH - 1
};

// TryDoWildEncounter's pick of a slot: the first threshold of the chance table at or above a
// random byte, and the slot's offset beside it.
constexpr int SlotPickCode[] = {
    0x47,             // ld b, a
    0x21, Any, Any,   // ld hl, WildMonEncounterSlotChances
    0x2A,             // .determineEncounterSlot: ld a, [hli]
    0xB8,             // cp b
    0x30, 0x03,       // jr nc, .gotEncounterSlot
    0x23,             // inc hl
    0x18, 0xF9,       // jr .determineEncounterSlot
    0x4E,             // .gotEncounterSlot: ld c, [hl]
};
constexpr int SlotPickTable = 2;

constexpr int OldRodCode[] = {
    0xCD, Any, Any,   // ItemUseOldRod: call FishingInit
    0xDA, Any, Any,   // jp c, ItemUseNotTime
    0x01, Any, Any,   // lb bc, 5, MAGIKARP
    0x3E, 0x01,       // ld a, $1
    0x18, Any,        // jr RodResponse
};
constexpr int OldRodSpecies = 7;
constexpr int OldRodJump = 11;

constexpr int GoodRodCode[] = {
    0xCD, Any, Any,   // ItemUseGoodRod: call FishingInit
    0xDA, Any, Any,   // jp c, ItemUseNotTime
    0xCD, Any, Any,   // .RandomLoop: call Random
    0xCB, 0x3F,       // srl a
    0x38, Any,        // jr c, .SetBite
    0xE6, 0x03,       // and %11
    0xFE, 0x02,       // cp 2
    0x30, Any,        // jr nc, .RandomLoop
    0x21, Any, Any,   // ld hl, GoodRodMons
    0x87,             // add a
    0x4F,             // ld c, a
    0x06, 0x00,       // ld b, 0
    0x09,             // add hl, bc
    0x46,             // ld b, [hl]
    0x23,             // inc hl
    0x4E,             // ld c, [hl]
    0xA7,             // and a
    0x3E, 0x00,       // .SetBite: ld a, 0
    0x17,             // rla
    0xEE, 0x01,       // xor 1
    0x18, Any,        // jr RodResponse
};
constexpr int GoodRodTable = 20;
constexpr int GoodRodJump = 36;

// Red, Green and Blue: 3-byte (map, group) records of SuperRodData, found by IsInArray.
constexpr int SuperRodGroupsCode[] = {
    0xFA, Any, Any,   // ReadSuperRodData: ld a, [wCurMap]
    0x11, 0x03, 0x00, // ld de, 3
    0x21, Any, Any,   // ld hl, SuperRodData
    0xCD, Any, Any,   // call IsInArray
    0x38, Any,        // jr c, .ReadFishingGroup
    0x1E, 0x02,       // ld e, $2
    0xC9,             // ret
    0x23,             // .ReadFishingGroup: inc hl
    0x2A,             // ld a, [hli]
    0x66,             // ld h, [hl]
    0x6F,             // ld l, a
    0x46,             // ld b, [hl]
    0x23,             // inc hl
    0x1E, 0x00,       // ld e, $0
};
constexpr int SuperRodGroupsTable = 7;

// Yellow: 9-byte (map, four pairs) records of SuperRodFishingSlots, walked up to 0xFF.
constexpr int SuperRodRecordsCode[] = {
    0xFA, Any, Any,   // ReadSuperRodData: ld a, [wCurMap]
    0x4F,             // ld c, a
    0x21, Any, Any,   // ld hl, SuperRodFishingSlots
    0x2A,             // .loop: ld a, [hli]
    0xFE, 0xFF,       // cp $ff
    0x28, Any,        // jr z, .notfound
    0xB9,             // cp c
    0x28, Any,        // jr z, .found
    0x11, 0x08, 0x00, // ld de, $8
    0x19,             // add hl, de
    0x18, Any,        // jr .loop
};
constexpr int SuperRodRecordsTable = 5;

// GetMonHeader, for a species other than Mew and the fossils.
constexpr int BaseStatsCode[] = {
    0xFA, Any, Any,   // ld a, [wPokedexNum]
    0x3D,             // dec a
    0x01, StatsSize, 0x00, // ld bc, BASE_DATA_SIZE
    0x21, Any, Any,   // ld hl, BaseStats
    0xCD, Any, Any,   // call AddNTimes
    0x11, Any, Any,   // ld de, wMonHeader
    0x01, StatsSize, 0x00, // ld bc, BASE_DATA_SIZE
    0xCD, Any, Any,   // call CopyData
};
constexpr int BaseStatsTable = 8;
// Its start, which switches to the bank of BaseStats.
constexpr int BankSwitch[] = {
    0xF0, Any,        // GetMonHeader: ldh a, [hLoadedROMBank]
    0xF5,             // push af
    0x3E, Any,        // ld a, BANK(BaseStats)
};
constexpr int BankSwitchBank = 4;
constexpr int BankSwitchReach = 96;
// Its Mew, where the release keeps Mew apart.
constexpr int MewStatsCode[] = {
    0x21, Any, Any,   // .mew: ld hl, MewBaseStats
    0x11, Any, Any,   // ld de, wMonHeader
    0x01, StatsSize, 0x00, // ld bc, BASE_DATA_SIZE
    0x3E, Any,        // ld a, BANK(MewBaseStats)
    0xCD, Any, Any,   // call FarCopyData
};
constexpr int MewStatsTable = 1;
constexpr int MewStatsBank = 10;
constexpr int MewStatsReach = 48;

// The routines that look a species up in EvosMovesPointerTable, each with where its operand lies.
// EvolutionAfterBattle, on every release: the party species' list.
constexpr int EvolveAfterBattleCode[] = {
    0xFA, Any, Any,   // ld a, [wEvoOldSpecies]
    0x3D,             // dec a
    0x06, 0x00,       // ld b, 0
    0x21, Any, Any,   // ld hl, EvosMovesPointerTable
    0x87,             // add a
    0xCB, 0x10,       // rl b
    0x4F,             // ld c, a
    0x09,             // add hl, bc
    0x2A,             // ld a, [hli]
    0x66,             // ld h, [hl]
    0x6F,             // ld l, a
    0xE5,             // push hl
    0xFA, Any, Any,   // ld a, [wCurPartySpecies]
    0xF5,             // push af
    0xAF,             // xor a
    0xEA, Any, Any,   // ld [wMonDataLocation], a
    0xCD, Any, Any,   // call LoadMonData
};
// Red, Green and Blue's WriteMonMoves, up to its skip past the evolutions to the learnset.
constexpr int WriteMovesCode[] = {
    0xCD, Any, Any,   // call GetPredefRegisters
    0xE5,             // push hl
    0xD5,             // push de
    0xC5,             // push bc
    0x21, Any, Any,   // ld hl, EvosMovesPointerTable
    0x06, 0x00,       // ld b, 0
    0xFA, Any, Any,   // ld a, [wCurPartySpecies]
    0x3D,             // dec a
    0x87,             // add a
    0xCB, 0x10,       // rl b
    0x4F,             // ld c, a
    0x09,             // add hl, bc
    0x2A,             // ld a, [hli]
    0x66,             // ld h, [hl]
    0x6F,             // ld l, a
    0x2A,             // .skipEvoEntriesLoop: ld a, [hli]
    0xA7,             // and a
    0x20, 0xFC,       // jr nz, .skipEvoEntriesLoop
};
// Yellow's GetMonLearnset, which its WriteMonMoves and LearnMoveFromLevelUp call.
constexpr int LearnsetCode[] = {
    0x21, Any, Any,   // ld hl, EvosMovesPointerTable
    0x06, 0x00,       // ld b, 0
    0xFA, Any, Any,   // ld a, [wCurPartySpecies]
    0x3D,             // dec a
    0x4F,             // ld c, a
    0x09,             // add hl, bc
    0x09,             // add hl, bc
    0x2A,             // ld a, [hli]
    0x66,             // ld h, [hl]
    0x6F,             // ld l, a
    0x2A,             // .skipEvolutionDataLoop: ld a, [hli]
    0xA7,             // and a
    0x20, 0xFC,       // jr nz, .skipEvolutionDataLoop
    0xC9,             // ret
};
struct TableRead {
    Pattern Code;
    int Table; // where the table's address lies in the code
};
constexpr TableRead EvolutionReads[] = {
    {EvolveAfterBattleCode, 7}, {WriteMovesCode, 7}, {LearnsetCode, 1}};
// GetMonName up to its table's address, switching banks as Red and Blue do, or by a call.
constexpr int MonNameBankByWrite[] = {
    0x3E, Any,        // ld a, BANK(MonsterNames)
    0xE0, Any,        // ldh [hLoadedROMBank], a
    0xEA, Any, Any,   // ld [MBC1RomBank], a
    0xFA, Any, Any,   // ld a, [wd11e]
    0x3D,             // dec a
    0x21, Any, Any,   // ld hl, MonsterNames
};
constexpr int MonNameBankByCall[] = {
    0x3E, Any,        // ld a, BANK(MonsterNames)
    0xCD, Any, Any,   // call BankswitchCommon
    0xFA, Any, Any,   // ld a, [wd11e]
    0x3D,             // dec a
    0x21, Any, Any,   // ld hl, MonsterNames
};
constexpr int MonNameBank = 1;
// Its step to the name: the width as an operand abroad, as many `add hl, de` in Japan.
constexpr int MonNameByC[] = {
    0x0E, Any,        // ld c, NAME_LENGTH - 1
    0x06, 0x00,       // ld b, 0
    0xCD, Any, Any,   // call AddNTimes
};
constexpr int MonNameByBc[] = {
    0x01, Any, 0x00,  // ld bc, NAME_LENGTH - 1
    0xCD, Any, Any,   // call AddNTimes
};
constexpr int MonNameByAdds[] = {
    0x5F,             // ld e, a
    0x16, 0x00,       // ld d, 0
    0x19,             // add hl, de
};
constexpr int AddHlDe = 0x19;

// LoadTownMapEntry: a map before the first indoor one has its own 3-byte entry, a later one
// the first 4-byte range entry whose bound lies past it.
constexpr int TownMapEntryCode[] = {
    0xFE, Any,        // cp FIRST_INDOOR_MAP
    0x38, Any,        // jr c, .external
    0x01, 0x04, 0x00, // ld bc, 4
    0x21, Any, Any,   // ld hl, InternalMapEntries
    0xBE,             // .loop: cp [hl]
    0x38, 0x03,       // jr c, .foundEntry
    0x09,             // add hl, bc
    0x18, 0xFA,       // jr .loop
    0x23,             // .foundEntry: inc hl
    0x18, Any,        // jr .readEntry
    0x21, Any, Any,   // .external: ld hl, ExternalMapEntries
    0x4F,             // ld c, a
    0x06, 0x00,       // ld b, 0
    0x09,             // add hl, bc
    0x09,             // add hl, bc
    0x09,             // add hl, bc
};
constexpr int TownMapFirstIndoor = 1;
constexpr int TownMapInternal = 8;
constexpr int TownMapExternal = 20;
// IndexToPokedex: a species code's Pokédex number, read in the bank of PokedexOrder.
constexpr int IndexToPokedexCode[] = {
    0xC5,             // push bc
    0xE5,             // push hl
    0xFA, Any, Any,   // ld a, [wd11e]
    0x3D,             // dec a
    0x21, Any, Any,   // ld hl, PokedexOrder
    0x06, 0x00,       // ld b, 0
    0x4F,             // ld c, a
    0x09,             // add hl, bc
    0x7E,             // ld a, [hl]
    0xEA, Any, Any,   // ld [wd11e], a
    0xE1,             // pop hl
    0xC1,             // pop bc
    0xC9,             // ret
};
constexpr int IndexToPokedexTable = 7;
// SetPal_StatusScreen: any code past the species is no Pokémon.
constexpr int SpeciesCompareCode[] = {
    0x01, 0x10, 0x00, // ld bc, $10
    0xCD, Any, Any,   // call CopyData
    0xFA, Any, Any,   // ld a, [wcf91]
    0xFE, Any,        // cp NUM_POKEMON_INDEXES + 1
    0x38, 0x02,       // jr c, .pokemon
    0x3E, 0x01,       // ld a, $1
};
constexpr int SpeciesCompareOperand = 10;

// clang-format on

void FindWild(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> tables;
    std::vector<int> banks;
    std::optional<int> badCount;
    QString skipProblem;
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
        if (!table || BankOf(at) == 0)
            continue;
        const int grass = Word(image, at + WildGrassCount);
        const int skip = Word(image, at + WildSkipCount);
        const int waterBytes = Word(image, water);
        for (int count : {grass, waterBytes}) {
            if ((count % 2 != 0 || count < 2 || count > 2 * MaxSlots) && !badCount)
                badCount = count;
        }
        if (skip != grass && skipProblem.isEmpty())
            skipProblem = QStringLiteral("The image's loader copies %1 of each grass table but "
                                         "steps %2 past it; Corvessa reads tables whose sizes "
                                         "agree")
                              .arg(ByteCountText(grass), ByteCountText(skip));
        if (found.GrassBytes == 0) {
            found.GrassBytes = grass;
            found.WaterBytes = waterBytes;
        }
        tables.push_back(*table);
        banks.push_back(BankOf(at));
    }
    found.Wild = Settle(tables, QStringLiteral("the wild pointer table"));
    found.SlotsProblem = badCount ? SlotCountMessage(*badCount) : skipProblem;
    if (found.Wild.Offset)
        found.WildBank = banks.front();
}

void FindSlotChances(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> tables;
    for (qint32 at : FindAll(image, SlotPickCode)) {
        if (const std::optional<qint32> table = SameBankOffset(at, Word(image, at + SlotPickTable)))
            tables.push_back(*table);
    }
    found.SlotChances = Settle(tables, QStringLiteral("the slots' chance table"));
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

// The table lies in the bank of the code that reads it: these routines switch to no other.
void FindEvolutions(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> tables;
    for (const TableRead& read : EvolutionReads) {
        for (qint32 at : FindAll(image, read.Code)) {
            const int address = Word(image, at + read.Table);
            // A home address or one past the bank's window (RAM) names no table here.
            const std::optional<qint32> table = SameBankOffset(at, address);
            if (at >= BankSize && address >= BankSize && table)
                tables.push_back(*table);
        }
    }
    found.Evolutions = Settle(tables, QStringLiteral("the evolution table"));
}

// The width GetMonName steps by from the code after its `ld hl`; 0 for a step of no known form.
int NameStep(const QByteArray& image, qint32 at) {
    if (MatchesAt(image, at, MonNameByC) || MatchesAt(image, at, MonNameByBc))
        return quint8(image[at + 1]);
    if (!MatchesAt(image, at, MonNameByAdds))
        return 0;
    int adds = 0;
    for (qint32 i = at + 3; i < image.size() && quint8(image[i]) == AddHlDe; ++i)
        ++adds;
    return adds;
}

void FindNames(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> tables;
    std::vector<int> widths;
    for (Pattern code : {Pattern(MonNameBankByWrite), Pattern(MonNameBankByCall)}) {
        for (qint32 at : FindAll(image, code)) {
            const qint32 step = at + qint32(code.size());
            const int width = NameStep(image, step);
            const std::optional<qint32> table =
                RomOffsetFor(quint8(image[at + MonNameBank]), Word(image, step - 2));
            if (width == 0 || !table)
                continue;
            tables.push_back(*table);
            widths.push_back(width);
        }
    }
    found.Names = Settle(tables, QStringLiteral("the species names"));
    for (qint32 place : found.Names.Places) {
        const auto at = std::find(tables.begin(), tables.end(), place) - tables.begin();
        found.NameWidths.push_back(widths[size_t(at)]);
    }
    if (found.Names.Offset)
        found.NameLength = widths.front();
}

void FindTownMap(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> externals;
    std::vector<qint32> internals;
    std::vector<int> firsts;
    for (qint32 at : FindAll(image, TownMapEntryCode)) {
        const std::optional<qint32> external =
            SameBankOffset(at, Word(image, at + TownMapExternal));
        const std::optional<qint32> internal =
            SameBankOffset(at, Word(image, at + TownMapInternal));
        if (!external || !internal)
            continue;
        externals.push_back(*external);
        internals.push_back(*internal);
        firsts.push_back(quint8(image[at + TownMapFirstIndoor]));
    }
    found.ExternalMapEntries = Settle(externals, QStringLiteral("the Town Map's outdoor entries"));
    found.InternalMapEntries = Settle(internals, QStringLiteral("the Town Map's indoor entries"));
    if (std::adjacent_find(firsts.begin(), firsts.end(), std::not_equal_to<>()) != firsts.end()) {
        found.ExternalMapEntries.Offset.reset();
        found.InternalMapEntries.Offset.reset();
    } else if (!firsts.empty()) {
        found.FirstIndoorMap = firsts.front();
    }
}

void FindSpecies(const QByteArray& image, CodeTables& found) {
    std::vector<qint32> tables;
    for (qint32 at : FindAll(image, IndexToPokedexCode)) {
        if (const std::optional<qint32> table =
                SameBankOffset(at, Word(image, at + IndexToPokedexTable));
            table && at >= BankSize)
            tables.push_back(*table);
    }
    found.DexOrder = Settle(tables, QStringLiteral("the Pokédex order"));
    std::vector<int> counts;
    for (qint32 at : FindAll(image, SpeciesCompareCode))
        counts.push_back(quint8(image[at + SpeciesCompareOperand]) - 1);
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    if (counts.size() == 1 && counts.front() > 0)
        found.SpeciesCodes = counts.front();
}

} // namespace

QString SlotCountMessage(int byteCount) {
    if (byteCount % 2 != 0)
        return QStringLiteral("The image's loader copies %1 of each wild table, which is no "
                              "whole number of slots")
            .arg(ByteCountText(byteCount));
    return QStringLiteral("The wild tables of this image have %1 slots; Corvessa edits tables "
                          "of 1 to 10 slots")
        .arg(byteCount / 2);
}

CodeTables SearchCode(const QByteArray& image) {
    CodeTables found;
    FindWild(image, found);
    FindSlotChances(image, found);
    FindRods(image, found);
    FindBaseStats(image, found);
    FindEvolutions(image, found);
    FindNames(image, found);
    FindTownMap(image, found);
    FindSpecies(image, found);
    return found;
}

} // namespace corvessa
