/*
 * Finds where a game image keeps the tables that get edited. For each table it tries the place a
 * symbol file names, the place the image's own code reads (from SearchCode) and the place its
 * release keeps, and it keeps the place whose bytes pass that table's check. LocateTables runs the
 * code search once, sets aside a symbol file from another build, matches the header, then has one
 * Finder fill an ImageLayout step by step. The order of the steps matters: the slot count is
 * settled before the wild table, and the species set from the Pokédex order is what the base
 * stats, evolutions and names are checked against.
 */
#include "layout/image_layout.h"

#include "layout/build_symbols.h"
#include "layout/code_search.h"
#include "layout/release.h"
#include "layout/symbol_file.h"
#include "layout/table_order.h"
#include "maps/map_code.h"
#include "maps/town_map_names.h"
#include "species/evolutions.h"
#include "species/species_names.h"
#include "tables/rod_tables.h"
#include "text/byte_text.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace corvessa {

namespace {

// Bytes per base-stats entry, the same BASE_DATA_SIZE the code search matches in GetMonHeader's
// `ld bc`.
constexpr int StatsSize = 28;
// Mew's Pokédex number, the entry that may lie apart from the rest of the table.
constexpr int MewDex = 151;
constexpr int CartridgeFirstIndoorMap = 0x25; // FIRST_INDOOR_MAP, the cartridges' REDS_HOUSE_1F
// A symbol file names the routine's start, but the place kept is the species byte, so the label's
// offset is moved forward by this to match what the code search gives.
constexpr qint32 OldRodFromLabel = 7;         // ItemUseOldRod: call, jp c, then `ld bc`'s operand

// Every entry begins with its own Pokédex number; where Mew lies apart, its place in the
// table is not read (the cartridges end the table before it).
bool StatsHold(const QByteArray& image, qint32 offset, int entries, int firstDex = 1,
               bool mewApart = false) {
    // With Mew apart and 151 entries, only the first 150 are read: for offset 0x1000, bytes
    // 0x1000, 0x101C, … up to 0x1000 + 149 × 28 must hold 1 to 150.
    const int last = mewApart && entries == MewDex ? entries - 1 : entries;
    // Widened to 64 bits so a large offset plus 150 × 28 bytes cannot overflow before it is
    // compared with the image's size.
    if (offset < 0 || qint64(offset) + qint64(last) * StatsSize > image.size())
        return false;
    for (int i = 0; i < last; ++i) {
        if (mewApart && firstDex + i == MewDex)
            continue;
        // The first byte of entry i must be its own number, firstDex + i; for the Mew check (1
        // entry, firstDex 151) this is one byte equal to 151.
        if (quint8(image[offset + i * StatsSize]) != firstDex + i)
            return false;
    }
    return true;
}

// A reason that follows other words: "the image's code reads ...".
QString LowerFirst(QString text) {
    // An empty text is returned as it is, since it has no first letter to change.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// The release's place is tried only where the image's code has no routine that reads the
// table: where it has one, the table was moved, and the release's bytes are something else.
bool CodeReadsNone(const CodeFind& code) {
    // Matches counts routines found, not tables given: code that was found but read several
    // disagreeing tables still has Matches > 0, so it still keeps the release's place from being
    // tried.
    return code.Matches == 0;
}

// "Old Rod", "Good Rod" or "Super Rod", as messages name it.
QString RodName(RodKind kind) {
    // Super and any value not listed fall through to "Super Rod".
    switch (kind) {
    case RodKind::Old:
        return QStringLiteral("Old Rod");
    case RodKind::Good:
        return QStringLiteral("Good Rod");
    case RodKind::Super:
        break;
    }
    return QStringLiteral("Super Rod");
}

// A place for one rod's data; Form matters only for the Super Rod, whose data has two layouts.
struct RodPlace {
    qint32 Offset;
    SuperRodLayout Form;
};

// Where no code reads the Good Rod's list, the release's offset holds whatever a hack put
// there: only two entries a game could have, levels from 1 to 100 and a species each, are taken.
bool GoodRodEntriesAt(const QByteArray& image, qint32 list) {
    // Two (level, species) pairs: a list at 0x1000 reads 0x1000–0x1003, and each level must lie in
    // 1–100 with a nonzero species after it.
    for (int i = 0; i < 2; ++i) {
        const qint32 at = list + 2 * i;
        // at + 1 must lie inside the image, since the species byte is read after the level.
        if (at < 0 || at + 1 >= image.size())
            return false;
        const int level = quint8(image[at]);
        if (level < 1 || level > 100 || quint8(image[at + 1]) == 0)
            return false;
    }
    return true;
}

using ByteRanges = std::vector<std::pair<qint32, qint32>>;

// Ranges are half-open [from, to): [10, 14) and [14, 20) share no byte, while [10, 15) and [14,
// 20) share byte 14. Each range of a is tested against each range of b.
bool Overlap(const ByteRanges& a, const ByteRanges& b) {
    for (const auto& [from, to] : a) {
        for (const auto& [otherFrom, otherTo] : b) {
            if (from < otherTo && otherFrom < to)
                return true;
        }
    }
    return false;
}

// The chance table at offset: pairs of the highest random byte that picks a slot and twice the
// slot's index, ascending, the last threshold 0xFF. Slot i is picked as often as its threshold
// lies above the one before.
std::optional<WildSlots> ChanceTableAt(const QByteArray& image, qint32 offset) {
    WildSlots shape;
    // Starting at -1 makes the first slot's chance its threshold plus one, so thresholds 0..255
    // give chances that add up to 256.
    int below = -1;
    for (int i = 0; i < MaxSlots; ++i) {
        // Pair i lies at offset + 2i; a table must end within MaxSlots pairs.
        const qint64 at = qint64(offset) + 2 * i;
        if (offset < 0 || at + 2 > image.size())
            return std::nullopt;
        const int threshold = quint8(image[at]);
        // The second byte must be 2i, and thresholds must strictly rise: thresholds 50, 101, 0xFF
        // give chances 51, 51, 154 and a Count of 3.
        if (quint8(image[at + 1]) != 2 * i || threshold <= below)
            return std::nullopt;
        shape.Chances[size_t(i)] = threshold - below;
        below = threshold;
        // 0xFF is the last threshold; the chances past the last slot are set to 0 so a shorter
        // table leaves no stale values.
        if (threshold == 0xFF) {
            shape.Count = i + 1;
            std::fill(shape.Chances.begin() + i + 1, shape.Chances.end(), 0);
            return shape;
        }
    }
    // MaxSlots pairs with no 0xFF threshold make no table.
    return std::nullopt;
}

struct WildPlace {
    qint32 Table;
    // Bank 0 is refused when this place is checked, since the pointers must lead into a switchable
    // bank.
    int Bank; // the bank its pointers lead into
};

struct StatsPlace {
    qint32 Base;
    // Empty where the table is read with Mew in its own place.
    std::optional<qint32> Mew; // where Mew's entry lies apart
};

struct NamePlace {
    qint32 Offset;
    int Width;
};

// The state LocateTables shares between its steps: the image, the symbol file (null when there is
// none or it was set aside), the code search's results, and the layout each Find method writes
// into.
struct Finder {
    const QByteArray& Image;
    const SymbolFile* Symbols;
    QString SymbolName;
    CodeTables Code;
    ImageLayout Layout;

    // Without a symbol file every label is absent, so no Symbols way is ever set.
    std::optional<qint32> Label(const char* name) const {
        return Symbols ? Symbols->Offset(QLatin1String(name)) : std::nullopt;
    }

    // The slot count the loader copies and the chances of the battle code's table, which must
    // agree; false, with the refusal, where they do not.
    bool FindSlots() {
        // A loader byte count that makes no table refuses the image before any chance table is
        // looked for.
        if (!Code.SlotsProblem.isEmpty())
            return Refuse(Code.SlotsProblem);
        // The release's place is added below only when its label is known and the code has no
        // routine reading the table.
        TableWays<qint32> ways{Label("WildMonEncounterSlotChances"), Code.SlotChances.Offset,
                               std::nullopt};
        const Release* release = Layout.HeaderRelease;
        if (release && release->Labels.WildMonEncounterSlotChances &&
            CodeReadsNone(Code.SlotChances))
            ways.Release = release->Labels.WildMonEncounterSlotChances;
        std::optional<WildSlots> chances;
        // chances is overwritten by each place tried, so afterwards it holds the result of the
        // last try, and Layout.SlotChances is set only by a try that held.
        FirstThatHolds(ways, [&](qint32 at, TableSource from) {
            chances = ChanceTableAt(Image, at);
            if (chances)
                Layout.SlotChances = {at, from};
            return chances.has_value();
        });
        // Two bytes per slot: a loader copying 20 bytes gives 10 slots.
        const int grass = Code.GrassBytes / 2;
        const int water = Code.WaterBytes / 2;
        // No loader was found, so nothing contradicts the chance table; without one Layout.Slots
        // keeps its value.
        if (Code.GrassBytes == 0) {
            // No loader to count them: the chance table's, else the cartridges'.
            if (chances)
                Layout.Slots = *chances;
            return true;
        }
        // Grass and water must agree with each other and with the chance table's Count, or,
        // without a chance table, be 10; 20 and 20 bytes with a table ending at slot 10 pass.
        if (grass == water && ((chances && chances->Count == grass) || (!chances && grass == 10))) {
            if (chances)
                Layout.Slots = *chances;
            return true;
        }
        if (!chances)
            return Refuse(QStringLiteral("The wild tables of this image have %1 slots for grass "
                                         "and %2 for water, and Corvessa finds no chance table "
                                         "(WildMonEncounterSlotChances) for them")
                              .arg(grass)
                              .arg(water));
        // The arguments, including the offset Layout.SlotChances holds, are built before Refuse
        // clears that place, so the message can still name it.
        return Refuse(QStringLiteral("The slot counts of this image disagree: its loader copies "
                                     "%1 slots for grass and %2 for water, and its chance table "
                                     "(WildMonEncounterSlotChances at %3) holds %4")
                          .arg(grass)
                          .arg(water)
                          .arg(OffsetText(*Layout.SlotChances.Offset))
                          .arg(chances->Count));
    }

    // Returns false so a caller can write `return Refuse(...)`; a chance table found earlier is
    // dropped with the refusal.
    bool Refuse(const QString& why) {
        Layout.Refusal = why;
        Layout.SlotChances = {};
        return false;
    }

    void FindWild() {
        // A slot refusal leaves the wild table unsearched, as its refusal is already set.
        if (!FindSlots())
            return;
        TableWays<WildPlace> ways;
        const std::optional<qint32> label = Label("WildDataPointers");
        if (label) {
            const std::optional<qint32> loader = Label("LoadWildData");
            // The pointers lead into the loader's bank where the loader lies in a switchable bank;
            // otherwise the table's own bank is taken.
            ways.Symbols = {*label, BankOf(loader && *loader >= BankSize ? *loader : *label)};
        }
        if (Code.Wild.Offset)
            ways.Code = {*Code.Wild.Offset, Code.WildBank};
        // Only a release whose own table holds: its header alone says nothing of a hack's.
        const Release* held = Layout.HeldRelease;
        // HeldRelease, not HeaderRelease: a header alone would point at bytes a hack may have
        // reused.
        if (held && CodeReadsNone(Code.Wild))
            ways.Release = {held->Labels.WildDataPointers, BankOf(held->Labels.WildDataPointers)};
        const TableSearch search = FirstThatHolds(ways, [&](const WildPlace& at, TableSource from) {
            // WildTableHolds gives the map count for a table that holds, and the bank must be a
            // switchable one.
            const std::optional<int> maps = WildTableHolds(Image, at.Table);
            if (!maps || at.Bank < 1)
                return false;
            Layout.WildTable = {at.Table, from};
            Layout.WildBank = at.Bank;
            Layout.MapCount = *maps;
            return true;
        });
        if (search.Source)
            return;
        // Where the code reads a table, the release's was not tried: that one failed.
        const QString code =
            Code.Wild.Offset
                ? QStringLiteral("its code reads the wild table at %1, where no table holds")
                      .arg(OffsetText(*Code.Wild.Offset))
                : QStringLiteral("its code reads none that holds, and its header and tables "
                                 "match no release");
        // A Problem from the code (several disagreeing tables) is given instead of the general
        // text.
        Layout.Refusal = !Code.Wild.Problem.isEmpty()
                             ? Code.Wild.Problem
                             : QStringLiteral("Corvessa finds no wild encounter tables in this "
                                              "image: no symbol file names them, ") +
                                   code;
    }

    // Each rod alone: from the symbol file, the code, then the release, checked on its own and
    // against the rods found before it.
    void FindRods() {
        // Byte ranges of the rods found so far; the Old, Good, Super order means each rod is
        // checked only against those found before it.
        ByteRanges held;
        FindRod(RodKind::Old, held);
        FindRod(RodKind::Good, held);
        FindRod(RodKind::Super, held);
    }

    const CodeFind& RodCode(RodKind kind) const {
        return kind == RodKind::Old    ? Code.OldRod
               : kind == RodKind::Good ? Code.GoodRod
                                       : Code.SuperRod;
    }

    // The release's place for the rod: the one its members agree on or whose checks hold.
    std::optional<RodPlace> ReleaseRod(RodKind kind, const Release& release) const {
        // Release candidates are reduced to distinct (offset, form) pairs; an offset of 0 or less
        // is taken as none.
        std::vector<RodPlace> places;
        for (const RodOffsets& rods : RodCandidates(release)) {
            const RodPlace place{rods.Of(kind), rods.Layout};
            const bool seen = std::any_of(places.begin(), places.end(), [&](const RodPlace& p) {
                return p.Offset == place.Offset && p.Form == place.Form;
            });
            if (place.Offset > 0 && !seen)
                places.push_back(place);
        }
        // One place needs no check here; it is checked with the others by the search.
        if (places.size() <= 1)
            return places.empty() ? std::nullopt : std::optional(places.front());
        std::optional<RodPlace> only;
        for (const RodPlace& place : places) {
            if (!RodHolds(Image, kind, place.Offset, place.Form))
                continue;
            // Two places that both hold leave the rod ambiguous, so the release gives none.
            if (only)
                return std::nullopt;
            only = place;
        }
        // Where none holds, the first place is still given, so the search reports a failure at
        // that release offset.
        return only ? only : std::optional(places.front());
    }

    void FindRod(RodKind kind, ByteRanges& held) {
        const CodeFind& code = RodCode(kind);
        const QString name = RodName(kind);
        const char* label = kind == RodKind::Old    ? "ItemUseOldRod"
                            : kind == RodKind::Good ? "GoodRodMons"
                                                    : "SuperRodData";
        std::optional<qint32> labelAt = Label(label);
        SuperRodLayout labelForm = SuperRodLayout::Groups;
        // Without SuperRodData, the Yellow label is tried, whose data is the Records form.
        if (kind == RodKind::Super && !labelAt) {
            label = "SuperRodFishingSlots";
            labelAt = Label(label);
            labelForm = SuperRodLayout::Records;
        }
        const qint32 skip = kind == RodKind::Old ? OldRodFromLabel : 0;
        TableWays<RodPlace> ways;
        if (labelAt)
            ways.Symbols = RodPlace{*labelAt + skip, labelForm};
        if (code.Offset)
            ways.Code = RodPlace{*code.Offset, Code.SuperRodForm};
        const Release* release = Layout.HeaderRelease;
        // The release is tried only where the code has no routine for this rod; a routine that
        // reads elsewhere means the release's bytes were moved.
        if (release && CodeReadsNone(code))
            ways.Release = ReleaseRod(kind, *release);
        const TableSearch search =
            FirstThatHolds(ways, [&](const RodPlace& at, TableSource from) -> Verdict {
                const std::optional<ByteRanges> ranges = RodHolds(Image, kind, at.Offset, at.Form);
                // Only the Good Rod from the release gets the extra entry check; from symbols or
                // code, RodHolds alone decides.
                const bool tail = from != TableSource::FromRelease || kind != RodKind::Good ||
                                  GoodRodEntriesAt(Image, at.Offset);
                if (!ranges || !tail) {
                    switch (from) {
                    case TableSource::FromSymbols:
                        return {false, QStringLiteral("the %1 that %2 puts at %3 does not hold")
                                           .arg(name, SymbolName, OffsetText(at.Offset))};
                    case TableSource::FromCode:
                        return {false, QStringLiteral("the %1 its code reads at %2 does not hold")
                                           .arg(name, OffsetText(at.Offset))};
                    case TableSource::FromRelease:
                        break;
                    }
                    return {false, QStringLiteral("none holds at its release's offset %1")
                                       .arg(OffsetText(at.Offset))};
                }
                // A rod sharing bytes with an earlier one is rejected, and held grows only with
                // the ranges of a rod that was kept.
                if (Overlap(*ranges, held))
                    return {false, QStringLiteral("the %1 at %2 shares bytes with another rod")
                                       .arg(name, OffsetText(at.Offset))};
                held.insert(held.end(), ranges->begin(), ranges->end());
                (kind == RodKind::Old    ? Layout.OldRod
                 : kind == RodKind::Good ? Layout.GoodRod
                                         : Layout.SuperRod) = {at.Offset, from};
                if (kind == RodKind::Super)
                    Layout.SuperRodForm = at.Form;
                return true;
            });
        if (search.Source)
            return;
        QStringList why;
        // The code's own reason comes first, then each way's miss in the order tried.
        if (code.Matches == 0)
            why.append(QStringLiteral("its code reads no %1 in the cartridges' layout").arg(name));
        else if (!code.Problem.isEmpty())
            why.append(LowerFirst(code.Problem));
        for (const Miss& miss : search.Misses)
            why.append(miss.Why);
        if (code.Matches == 0 && !release)
            why.append(QStringLiteral("its header names no release"));
        (kind == RodKind::Old    ? Layout.OldRodProblem
         : kind == RodKind::Good ? Layout.GoodRodProblem
                                 : Layout.SuperRodProblem) = why.join(QStringLiteral("; "));
    }

    // The place names of the maps: from the symbol file, else LoadTownMapEntry's operands.
    void FindTownMap() {
        const CodeFind& external = Code.ExternalMapEntries;
        const CodeFind& internal = Code.InternalMapEntries;
        // Where only the symbol file names the tables, the cartridges' first indoor map.
        const int first = Code.FirstIndoorMap > 0 ? Code.FirstIndoorMap : CartridgeFirstIndoorMap;
        TableWays<TownMapTables> ways;
        const std::optional<qint32> externalAt = Label("ExternalMapEntries");
        const std::optional<qint32> internalAt = Label("InternalMapEntries");
        // Both labels are needed; one alone gives no way.
        if (externalAt && internalAt)
            ways.Symbols = TownMapTables{*externalAt, *internalAt, first};
        if (external.Offset && internal.Offset)
            ways.Code = TownMapTables{*external.Offset, *internal.Offset, first};
        const Release* release = Layout.HeaderRelease;
        // Only the outdoor table's code reading is checked before the release is tried; the indoor
        // one comes from the same routine.
        if (release && release->Labels.ExternalMapEntries && CodeReadsNone(external))
            ways.Release = TownMapTables{release->Labels.ExternalMapEntries,
                                         release->Labels.InternalMapEntries, first};
        // No reason is kept where none holds: the Town Map fields are just left unset.
        FirstThatHolds(ways, [&](const TownMapTables& at, TableSource from) {
            if (!TownMapHolds(Image, at))
                return false;
            Layout.ExternalMapEntries = {at.External, from};
            Layout.InternalMapEntries = {at.Internal, from};
            Layout.FirstIndoorMap = at.FirstIndoor;
            return true;
        });
    }

    // Runs against Layout.Species, so it may run twice: once for the image's own set and again
    // after that set falls back to the cartridges'.
    void FindStats() {
        TableWays<StatsPlace> ways;
        const std::optional<qint32> label = Label("BaseStats");
        if (label)
            ways.Symbols = {*label, Label("MewBaseStats")};
        if (Code.BaseStats.Offset)
            ways.Code = {*Code.BaseStats.Offset, Code.MewStats.Offset};
        const Release* release = Layout.HeaderRelease;
        // A release whose MewBaseStats label is 0 keeps Mew inside the table.
        if (release && CodeReadsNone(Code.BaseStats))
            ways.Release = {release->Labels.BaseStats,
                            release->Labels.MewBaseStats
                                ? std::optional<qint32>(release->Labels.MewBaseStats)
                                : std::nullopt};
        FirstThatHolds(ways, [&](const StatsPlace& at, TableSource from) {
            // With Mew apart the main table is read without Mew, and Mew's own entry must begin
            // with 151.
            if (!StatsHold(Image, at.Base, Layout.Species.Count(), 1, at.Mew.has_value()) ||
                (at.Mew && !StatsHold(Image, *at.Mew, 1, MewDex)))
                return false;
            Layout.BaseStats = {at.Base, from};
            // A table with Mew inside clears any Mew place kept from an earlier run.
            Layout.MewStats = at.Mew ? TablePlace{at.Mew, from} : TablePlace{};
            return true;
        });
    }

    void FindEvolutions() {
        const CodeFind& code = Code.Evolutions;
        TableWays<qint32> ways{Label("EvosMovesPointerTable"), code.Offset, std::nullopt};
        const Release* release = Layout.HeaderRelease;
        if (release && release->Labels.EvosMovesPointerTable && CodeReadsNone(code))
            ways.Release = release->Labels.EvosMovesPointerTable;
        const TableSearch search =
            FirstThatHolds(ways, [&](qint32 at, TableSource from) -> Verdict {
                // Checked against the species set, so this must run after that set is settled.
                if (EvolutionsAt(Image, at, Layout.Species)) {
                    Layout.Evolutions = {at, from};
                    return true;
                }
                switch (from) {
                case TableSource::FromSymbols:
                    return {false, QStringLiteral("the table %1 puts at %2 does not hold")
                                       .arg(SymbolName, OffsetText(at))};
                case TableSource::FromCode:
                    return {false, QStringLiteral("the table its code reads at %1 does not hold")
                                       .arg(OffsetText(at))};
                case TableSource::FromRelease:
                    break;
                }
                return {false, QStringLiteral("no table holds at its release's offset %1")
                                   .arg(OffsetText(at))};
            });
        if (search.Source)
            return;
        // Why: each way that was tried, or that none could be. Where the code gives a problem
        // it gave no place, and the release was not tried.
        QStringList why;
        for (const Miss& miss : search.Misses)
            why.append(miss.Why);
        if (!code.Problem.isEmpty())
            why.append(LowerFirst(code.Problem));
        // No way was tried and the code gave no problem: the release is unknown or has no such
        // label.
        if (why.isEmpty())
            why.append(QStringLiteral("no symbol file names one, its code reads none, and "
                                      "Corvessa knows none for its release"));
        Layout.EvolutionsProblem = why.join(QStringLiteral("; "));
    }

    // The Pokédex order and the codes the code compares against give the image's set; it
    // stands only where the base stats and the names hold it too.
    void FindSpecies() {
        // How many bytes of the Pokédex order are read: one per species code, from the code's
        // compare, else the cartridges' count.
        const int codes = Code.SpeciesCodes > 0 ? Code.SpeciesCodes : CartridgeCodeCount;
        TableWays<qint32> ways{Label("PokedexOrder"), Code.DexOrder.Offset, std::nullopt};
        const Release* release = Layout.HeaderRelease;
        if (release && release->Labels.PokedexOrder && CodeReadsNone(Code.DexOrder))
            ways.Release = release->Labels.PokedexOrder;
        std::optional<SpeciesSet> found;
        QString why;
        FirstThatHolds(ways, [&](qint32 at, TableSource from) -> Verdict {
            // A place whose bytes would run past the image's end is rejected before the slice is
            // taken.
            if (at < 0 || qint64(at) + codes > Image.size())
                return false;
            // Gives either the set or the text of why these bytes make none.
            auto set = SpeciesSet::FromDexOrder(QByteArrayView(Image).sliced(at, codes));
            if (const QString* problem = std::get_if<QString>(&set)) {
                // The release's place not holding tells nothing of the image: no note.
                if (why.isEmpty() && from != TableSource::FromRelease)
                    why = *problem;
                return false;
            }
            Layout.DexOrder = {at, from};
            found = std::get<SpeciesSet>(set);
            return true;
        });
        // An order giving the cartridges' own set changes nothing; the place found stays in
        // DexOrder.
        if (found && *found == SpeciesSet())
            return;
        if (!found) {
            // No order held, so no place is reported and the species stay the cartridges'.
            Layout.DexOrder = {};
            if (!why.isEmpty())
                Layout.Notes.append(
                    QStringLiteral("The image's species are read as the cartridges': %1").arg(why));
            return;
        }
        Layout.Species = *found;
    }

    // The image's own set holds where its base stats and names hold that many; else the
    // cartridges' set is read, and a note says why.
    void KeepSpeciesThatHold() {
        // The cartridges' set needs no proof here; its stats and names are found later in
        // LocateTables.
        if (Layout.Species == SpeciesSet())
            return;
        // Anything these two searches add to Notes is cut away before the one note that explains
        // the fallback.
        const qsizetype notes = Layout.Notes.size();
        FindStats();
        FindNames();
        const bool stats = Layout.BaseStats.Found();
        const bool names = Layout.Names.Found();
        if (stats && names)
            return;
        // The stats failing is named before the names, since only one reason is given.
        const QString why =
            !stats ? QStringLiteral("its base stats hold no %1 species").arg(Layout.Species.Count())
                   : QStringLiteral("its name table holds no %1 species codes (%2)")
                         .arg(Layout.Species.CodeCount())
                         .arg(Layout.NamesProblem);
        Layout.Notes.resize(notes);
        Layout.Notes.append(
            QStringLiteral("The image's Pokédex order gives %1 species, but %2; its species are "
                           "read as the cartridges'")
                .arg(Layout.Species.Count())
                .arg(why));
        // Every result that was checked against the rejected set is cleared, so LocateTables
        // searches them again with the cartridges' set.
        Layout.Species = SpeciesSet();
        Layout.DexOrder = {};
        Layout.BaseStats = {};
        Layout.MewStats = {};
        Layout.Names = {};
        Layout.NamesProblem.clear();
    }

    // Where none holds, the reason the first gives.
    void FindNames() {
        const Release* release = Layout.HeaderRelease;
        // Without a release, names are taken as 10 bytes wide.
        const int releaseWidth = release ? release->NameLength : 10;
        // The code's width is used only where the code settled on one table; otherwise the
        // release's width stands for it.
        const int codeWidth = Code.Names.Offset ? Code.NameLength : releaseWidth;
        TableWays<NamePlace> ways;
        const std::optional<qint32> label = Label("MonsterNames");
        if (label)
            ways.Symbols = {*label, codeWidth};
        if (Code.Names.Offset)
            ways.Code = {*Code.Names.Offset, codeWidth};
        std::optional<QString> severalHold;
        // The code read several disagreeing tables: each is checked with the width its own reading
        // steps by, as NameWidths lines up with Places.
        if (!Code.Names.Offset && Code.Names.Places.size() > 1) {
            // The code reads names from several places: the one that holds is the table.
            std::vector<NamePlace> holding;
            for (size_t i = 0; i < Code.Names.Places.size(); ++i) {
                const NamePlace at{Code.Names.Places[i], Code.NameWidths[i]};
                Layout.NameLength = at.Width;
                if (!NameTableProblem(Image, at.Offset, at.Width, NameCharset(Layout),
                                      Layout.Species))
                    holding.push_back(at);
            }
            // Exactly one that holds becomes the code's way; none adds nothing, and more than one
            // gives a reason instead.
            if (holding.size() == 1)
                ways.Code = holding.front();
            else if (holding.size() > 1)
                severalHold =
                    QStringLiteral("the image's code reads the species names from %1 "
                                   "places that each hold a name table (%2 and %3)")
                        .arg(holding.size())
                        .arg(OffsetText(holding[0].Offset), OffsetText(holding[1].Offset));
        }
        if (release && release->Labels.MonsterNames && CodeReadsNone(Code.Names))
            ways.Release = {release->Labels.MonsterNames, releaseWidth};
        // Set before the search so a run that finds nothing leaves a width in Layout; each try
        // then sets its own width before it is checked.
        Layout.NameLength = ways.Code ? ways.Code->Width : codeWidth;
        const TableSearch search =
            FirstThatHolds(ways, [&](const NamePlace& at, TableSource from) -> Verdict {
                Layout.NameLength = at.Width;
                if (const std::optional<QString> problem = NameTableProblem(
                        Image, at.Offset, at.Width, NameCharset(Layout), Layout.Species))
                    return {false, *problem};
                Layout.Names = {at.Offset, from};
                return true;
            });
        if (search.Source)
            return;
        // An ambiguity among the code's places is reported before any way's miss.
        if (severalHold) {
            Layout.NamesProblem = *severalHold;
            return;
        }
        // The first miss with a reason is kept, in the order the ways were tried.
        for (const Miss& miss : search.Misses) {
            if (!miss.Why.isEmpty()) {
                Layout.NamesProblem = miss.Why;
                return;
            }
        }
        // The label reads "English names: " and the reason, so it starts in small letters.
        Layout.NamesProblem = Code.Names.Problem.isEmpty()
                                  ? QStringLiteral("the image's name table was not found")
                                  : LowerFirst(Code.Names.Problem);
    }
};

} // namespace

QString SourceName(TableSource source) {
    switch (source) {
    case TableSource::FromSymbols:
        return QStringLiteral("symbols");
    case TableSource::FromCode:
        return QStringLiteral("code");
    case TableSource::FromRelease:
        break;
    }
    return QStringLiteral("release");
}

std::optional<RodOffsets> ImageLayout::Rods() const {
    // Rods are given only as a set of three; any one missing gives none.
    if (!OldRod.Found() || !GoodRod.Found() || !SuperRod.Found())
        return std::nullopt;
    return RodOffsets{*OldRod.Offset, *GoodRod.Offset, *SuperRod.Offset, SuperRodForm};
}

ImageLayout LocateTables(const QByteArray& image, const SymbolFile* symbols,
                         const QString& symbolName) {
    CodeTables code = SearchCode(image);
    // Symbols from another build are set aside whole: none of their places is tried.
    const std::optional<QString> otherBuild =
        symbols ? OtherBuildNote(*symbols, symbolName, code, SearchMapCode(image)) : std::nullopt;
    if (otherBuild)
        symbols = nullptr;
    Finder finder{image, symbols, symbolName, std::move(code), {}};
    if (otherBuild) {
        finder.Layout.Notes.append(*otherBuild);
        finder.Layout.SetAside = *otherBuild;
    }
    const HeaderMatch header = MatchHeader(image);
    finder.Layout.HeaderRelease = header.Named;
    finder.Layout.HeldRelease = header.Held;
    // The game is the held release's, else the one the title letter gives where the image reaches
    // that byte, else empty.
    finder.Layout.Game = header.Held ? QString(header.Held->Game)
                         : image.size() > TitleLetterOffset
                             ? GameForTitleLetter(quint8(image[TitleLetterOffset]))
                             : QString();
    // A set-aside symbol file is not named as a source.
    finder.Layout.SymbolName = symbols ? symbolName : QString();
    // FindWild needs nothing from the species; FindSpecies must come before KeepSpeciesThatHold,
    // stats, evolutions and names, which all check against Layout.Species.
    finder.FindWild();
    finder.FindRods();
    finder.FindSpecies();
    finder.KeepSpeciesThatHold();
    // Stats are searched here where the species step did not keep them: the image's set was the
    // cartridges' or fell back to it.
    if (!finder.Layout.BaseStats.Found())
        finder.FindStats();
    finder.FindEvolutions();
    // NamesProblem is cleared on a fallback, so names are searched again unless a reason for their
    // failure already stands.
    if (!finder.Layout.Names.Found() && finder.Layout.NamesProblem.isEmpty())
        finder.FindNames();
    finder.FindTownMap();
    return finder.Layout;
}

QString LayoutLabel(const ImageLayout& layout, const QString& gameName) {
    const Release* release = layout.HeaderRelease;
    // A release whose tables were not found is not named: nothing of it was verified.
    const QString base = release && layout.Usable() ? QString(release->Name) : gameName;
    // A wild table at the release's own offset, or none at all, gives the plain name with no
    // source added.
    if (!layout.WildTable.Found() ||
        (release && *layout.WildTable.Offset == release->Labels.WildDataPointers))
        return base;
    if (layout.WildTable.Source == TableSource::FromSymbols)
        return QStringLiteral("%1, tables from %2").arg(base, layout.SymbolName);
    return QStringLiteral("%1, tables from its code").arg(base);
}

} // namespace corvessa
