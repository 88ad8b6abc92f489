#pragma once

#include "layout/banks.h"
#include "layout/pointer_table.h"
#include "layout/rod_offsets.h"
#include "species/species_set.h"
#include "tables/encounter_block.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace corvessa {

struct Release;
class SymbolFile;

// How a table of the image was found, in the order they are tried.
enum class TableSource : quint8 {
    FromSymbols, // the build's symbol file names it
    FromCode,    // the game's own code reads it
    FromRelease, // the fixed offset of the release the header names
};

// "symbols", "code" or "release", as files and messages write it.
QString SourceName(TableSource source);

// Where one table lies, once it passed its checks; none when no way led to one that holds.
struct TablePlace {
    std::optional<qint32> Offset;
    TableSource Source = TableSource::FromRelease;

    bool Found() const { return Offset.has_value(); }
};

// Where each table of an image lies, found and checked before anyone reads it.
struct ImageLayout {
    TablePlace WildTable; // WildDataPointers: one pointer per map, low byte first
    int WildBank = 0;     // the bank its pointers lead into
    int MapCount = 0;     // the maps before its end entry 0xFFFF
    // How many slots a land or water table holds, as the loader copies them, and how often
    // each is picked, from the battle code's chance table; the cartridges' where none is found.
    WildSlots Slots;
    TablePlace SlotChances; // WildMonEncounterSlotChances; none where the cartridges' are taken
    // Each rod is found and checked on its own; no two share a byte.
    TablePlace OldRod; // the species byte of the Old Rod's instruction
    TablePlace GoodRod;
    TablePlace SuperRod;
    SuperRodLayout SuperRodForm = SuperRodLayout::Groups;
    // Why each rod that was not found was not: "its code reads no Old Rod in the cartridges'
    // layout; ...". Empty for a rod that was.
    QString OldRodProblem;
    QString GoodRodProblem;
    QString SuperRodProblem;
    // The Town Map's tables as LoadTownMapEntry reads them: an entry of ExternalMapEntries for
    // each map before FirstIndoorMap, then InternalMapEntries' ranges of the later ones.
    TablePlace ExternalMapEntries;
    TablePlace InternalMapEntries;
    int FirstIndoorMap = 0;
    TablePlace BaseStats;  // 28-byte entries in Pokédex order
    TablePlace MewStats;   // Mew's entry where it lies apart; then BaseStats holds 150
    TablePlace Evolutions; // EvosMovesPointerTable: 190 pointers into its own bank
    TablePlace Names;      // MonsterNames: a name of NameLength bytes for each species code
    TablePlace DexOrder;   // PokedexOrder: each species code's Pokédex number
    // The image's species, from its Pokédex order where its base stats and names hold them
    // all; else the cartridges' set.
    SpeciesSet Species;
    int NameLength = 10;
    // Why no evolution table was found, for the options that need one; empty when one was.
    QString EvolutionsProblem;
    QString NamesProblem; // why no name table was taken, as the game label shows it

    // The header, matched once: the release it names whatever its tables, and the one whose
    // tables hold too; none where no row matches.
    const Release* HeaderRelease = nullptr;
    const Release* HeldRelease = nullptr;
    // "Red", "Green", "Blue" or "Yellow": the held release's game, else the title letter's;
    // empty where neither names one.
    QString Game;
    QString SymbolName; // the symbol file's name, as labels show it; empty where none is used
    QStringList Notes;  // what the user is told of how the tables were found
    // The Note that set the symbol file aside, as from another build; empty where it is used
    // or none was given. Nothing of a file set aside is used: no table, name or map name.
    QString SetAside;
    QString Refusal; // why no wild table can be shown or written; empty when one can

    bool Usable() const { return WildTable.Found(); }
    // The three rods' places where all three were found.
    std::optional<RodOffsets> Rods() const;
    const TablePlace& Rod(RodKind kind) const {
        return kind == RodKind::Old ? OldRod : kind == RodKind::Good ? GoodRod : SuperRod;
    }
    const QString& RodProblem(RodKind kind) const {
        return kind == RodKind::Old    ? OldRodProblem
               : kind == RodKind::Good ? GoodRodProblem
                                       : SuperRodProblem;
    }
    // The base stats table's entries: every species', but Mew's where it lies apart.
    int BaseStatsEntries() const { return Species.Count() - (MewStats.Found() ? 1 : 0); }
    // The file offset a pointer of the wild table leads to.
    qint32 DataOffset(int pointer) const { return BankedOffset(WildBank, pointer); }
};

// Finds each table: first in symbols (the build's symbol file, whose name symbolName is), then
// through the game's code, then at the fixed offsets of a release whose header and table
// match, where the code found nothing. Every table is checked before it is offered. Symbols
// that put a table the code reads elsewhere are from another build, and set aside whole.
ImageLayout LocateTables(const QByteArray& image, const SymbolFile* symbols = nullptr,
                         const QString& symbolName = QString());

// What the game label shows: the release alone where the wild table lies at the release's
// own offset, however it was found; else "Red, tables from its code" or "Red, tables from
// red.sym". gameName stands in for an image whose header names no release.
QString LayoutLabel(const ImageLayout& layout, const QString& gameName);

} // namespace corvessa
