#include "maps/map_code.h"

#include "layout/banks.h"
#include "layout/code_pattern.h"
#include "text/byte_text.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace corvessa {

namespace {

using namespace code;

// clang-format off

// LoadMapHeader, from the table's address to the header's.
constexpr int HeaderLoader[] = {
    0x21, Any, Any,   // ld hl, MapHeaderPointers
    0xFA, Any, Any,   // ld a, [wCurMap]
    0xCB, 0x27,       // sla a
    0x30, 0x01,       // jr nc, .noCarry1
    0x24,             // inc h
    0x85,             // add l
    0x6F,             // ld l, a
    0x30, 0x01,       // jr nc, .noCarry2
    0x24,             // inc h
    0x2A,             // ld a, [hli]
    0x66,             // ld h, [hl]
    0x6F,             // ld l, a
};

// Yellow's GetMapHeaderPointer: the table lies in a bank of its own.
constexpr int BankedHeaderLoader[] = {
    0x3E, Any,        // ld a, BANK(MapHeaderPointers)
    0xCD, Any, Any,   // call BankswitchCommon
    0xD5,             // push de
    0xFA, Any, Any,   // ld a, [wCurMap]
    0x5F,             // ld e, a
    0x16, 0x00,       // ld d, 0
    0x21, Any, Any,   // ld hl, MapHeaderPointers
    0x19,             // add hl, de
    0x19,             // add hl, de
    0x2A,             // ld a, [hli]
    0x66,             // ld h, [hl]
    0x6F,             // ld l, a
};
constexpr int BankedHeaderTable = 13;

// SwitchToMapRomBank: the table's bank, then its address.
constexpr int BankSwitch[] = {
    0x4F,             // ld c, a
    0x06, 0x00,       // ld b, 0
    0x3E, Any,        // ld a, BANK(MapHeaderBanks)
    0xCD, Any, Any,   // call BankswitchHome
    0x21, Any, Any,   // ld hl, MapHeaderBanks
    0x09,             // add hl, bc
    0x7E,             // ld a, [hl]
};
constexpr int BankSwitchBank = 4;
constexpr int BankSwitchTable = 9;

// LoadTilesetHeader: twelve bytes a tileset.
constexpr int TilesetLoader[] = {
    0x87,             // add a
    0x87,             // add a
    0x47,             // ld b, a
    0x87,             // add a
    0x80,             // add b
    0x30, 0x01,       // jr nc, .noCarry
    0x14,             // inc d
    0x5F,             // ld e, a
    0x21, Any, Any,   // ld hl, Tilesets
    0x19,             // add hl, de
};
constexpr int TilesetTable = 10;

// TryDoWildEncounter: the tile that picks the rate, the grass and water tests, and the
// indoor rule.
constexpr int EncounterTest[] = {
    0x21, Any, Any,   // ld hl, a tile of the screen
    0x4E,             // ld c, [hl]
    0xFA, Any, Any,   // ld a, [wGrassTile]
    0xB9,             // cp c
    0xFA, Any, Any,   // ld a, [wGrassRate]
    0x28, Any,        // jr z, .CanEncounter
    0x3E, Any,        // ld a, the water tile
    0xB9,             // cp c
    0xFA, Any, Any,   // ld a, [wWaterRate]
    0x28, Any,        // jr z, .CanEncounter
    0xFA, Any, Any,   // ld a, [wCurMap]
    0xFE, Any,        // cp the first indoor map
    0x38, Any,        // jr c, .CantEncounter2
    0xFA, Any, Any,   // ld a, [wCurMapTileset]
    0xFE, Any,        // cp FOREST
    0x28, Any,        // jr z, .CantEncounter2
};
constexpr int TestWater = 14;
constexpr int TestIndoor = 25;
constexpr int TestForest = 32;
// After the slot is drawn: the tile that picks the grass or the water table.
constexpr int TableTest[] = {
    0x21, Any, Any,   // ld hl, wGrassMons
    0xFA, Any, Any,   // ld a, a tile of the screen
    0xFE, Any,        // cp the water tile
    0x20, Any,        // jr nz, .gotWildEncounterType
    0x21, Any, Any,   // ld hl, wWaterMons
};
constexpr int TableTestWater = 7;
constexpr qint32 TableTestReach = 0x40; // how far past the tests it lies

// clang-format on

// The screen's tile map, in every build of these games; the player's square is its tiles
// (8,8) to (9,9).
constexpr int TileMap = 0xC3A0;
constexpr int ScreenWidth = 20;

CodeFind FindTable(const QByteArray& image, Pattern pattern, int operand, const QString& what) {
    std::vector<qint32> tables;
    for (qint32 at : FindAll(image, pattern)) {
        if (const std::optional<qint32> table = SameBankOffset(at, Word(image, at + operand)))
            tables.push_back(*table);
    }
    return Settle(std::move(tables), what);
}

// A table read by code that switches to its bank first: the bank at bankAt, the address at
// tableAt.
void FindBanked(const QByteArray& image, Pattern pattern, int bankAt, int tableAt,
                std::vector<qint32>& tables) {
    for (qint32 at : FindAll(image, pattern)) {
        const int bank = quint8(image[at + bankAt]);
        if (const std::optional<qint32> table = RomOffsetFor(bank, Word(image, at + tableAt)))
            tables.push_back(*table);
    }
}

CodeFind FindHeaders(const QByteArray& image) {
    std::vector<qint32> tables;
    for (qint32 at : FindAll(image, HeaderLoader)) {
        if (const std::optional<qint32> table = SameBankOffset(at, Word(image, at + 1)))
            tables.push_back(*table);
    }
    FindBanked(image, BankedHeaderLoader, 1, BankedHeaderTable, tables);
    return Settle(std::move(tables), QStringLiteral("the map headers"));
}

CodeFind FindBanks(const QByteArray& image) {
    std::vector<qint32> tables;
    FindBanked(image, BankSwitch, BankSwitchBank, BankSwitchTable, tables);
    return Settle(std::move(tables), QStringLiteral("the map header banks"));
}

// The tile of the player's square an address of the screen's tile map is, or none.
std::optional<std::pair<int, int>> SquareTile(int address) {
    const int at = address - TileMap;
    if (at < 0)
        return std::nullopt;
    const int column = at % ScreenWidth - 8;
    const int row = at / ScreenWidth - 8;
    if (column < 0 || column > 1 || row < 0 || row > 1)
        return std::nullopt;
    return std::pair{column, row};
}

void FindRules(const QByteArray& image, MapCode& found) {
    const std::vector<qint32> tests = FindAll(image, EncounterTest);
    if (tests.size() != 1) {
        found.RulesProblem =
            tests.empty() ? QStringLiteral("its code has no encounter test that Corvessa reads")
                          : QStringLiteral("its code has %1 encounter tests").arg(tests.size());
        return;
    }
    const qint32 at = tests.front();
    const qint32 end = at + qint32(std::size(EncounterTest));
    const std::vector<qint32> tables = FindAll(image, TableTest, end, end + TableTestReach);
    if (tables.empty()) {
        found.RulesProblem = QStringLiteral("its code's encounter test picks no table");
        return;
    }
    const std::optional<std::pair<int, int>> rate = SquareTile(Word(image, at + 1));
    const std::optional<std::pair<int, int>> table = SquareTile(Word(image, tables.front() + 4));
    if (!rate || !table) {
        found.RulesProblem =
            QStringLiteral("its code's encounter test reads a tile outside the player's square");
        return;
    }
    EncounterRules rules;
    rules.RateColumn = rate->first;
    rules.RateRow = rate->second;
    rules.TableColumn = table->first;
    rules.TableRow = table->second;
    rules.WaterTile = quint8(image[at + TestWater]);
    rules.TableWaterTile = quint8(image[tables.front() + TableTestWater]);
    rules.FirstIndoorMap = quint8(image[at + TestIndoor]);
    rules.ForestTileset = quint8(image[at + TestForest]);
    found.Rules = rules;
}

} // namespace

MapCode SearchMapCode(const QByteArray& image) {
    MapCode found;
    found.Headers = FindHeaders(image);
    found.Banks = FindBanks(image);
    found.Tilesets = FindTable(image, TilesetLoader, TilesetTable, QStringLiteral("the tilesets"));
    FindRules(image, found);
    return found;
}

} // namespace corvessa
