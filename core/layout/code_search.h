#pragma once

#include "layout/rod_offsets.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace corvessa {

// One table as the game's own code reads it: its file offset, or the reason none is given.
struct CodeFind {
    std::optional<qint32> Offset;
    int Matches = 0; // how many places of the code were read; 0 when the code has no such routine
    QString Problem; // why no offset is given although the code was found: several tables, or
                     // a form Corvessa does not edit
    std::vector<qint32> Places; // every distinct table the code reads, ascending
};

// The tables the image's code reads, found through the routines that read them, with their
// address operands as wildcards.
struct CodeTables {
    CodeFind Wild;    // WildDataPointers, from the routine that loads a map's wild data
    int WildBank = 0; // the bank the table's pointers lead into: the routine's
    // The bytes the loader copies of a grass and of a water table, 2 a slot; 0 where no loader
    // was found.
    int GrassBytes = 0;
    int WaterBytes = 0;
    QString SlotsProblem; // why the loader's byte counts make no table; empty where they do
    // WildMonEncounterSlotChances, from the battle code that picks a slot through it.
    CodeFind SlotChances;
    CodeFind OldRod;  // the species byte of the Old Rod's `ld bc`
    CodeFind GoodRod; // GoodRodMons
    CodeFind SuperRod;
    SuperRodLayout SuperRodForm = SuperRodLayout::Groups;
    CodeFind BaseStats;
    CodeFind MewStats; // where GetMonHeader reads Mew apart
    // EvosMovesPointerTable, from the routines that look a species up in it.
    CodeFind Evolutions;

    // MonsterNames, from GetMonName, and the width it steps by: 10 abroad, 5 in Japan.
    CodeFind Names;
    int NameLength = 0;

    // The Town Map's tables, from LoadTownMapEntry, and the first map it reads from
    // InternalMapEntries: its `cp FIRST_INDOOR_MAP`.
    CodeFind ExternalMapEntries;
    CodeFind InternalMapEntries;
    int FirstIndoorMap = 0;
    std::vector<int> NameWidths; // the width each of Names.Places is stepped by

    // PokedexOrder, from IndexToPokedex, and the species codes the code compares against
    // (`cp NUM_POKEMON_INDEXES + 1`); 0 where no such compare was found.
    CodeFind DexOrder;
    int SpeciesCodes = 0;
};

CodeTables SearchCode(const QByteArray& image);

// The message for wild tables whose loader copies byteCount bytes a table: more than ten slots,
// none, or not a whole number of them.
QString SlotCountMessage(int byteCount);

} // namespace corvessa
