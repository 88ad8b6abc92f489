#include "layout/image_layout.h"

#include "layout/code_search.h"
#include "layout/release.h"
#include "layout/symbol_file.h"
#include "layout/table_order.h"
#include "species/evolutions.h"
#include "species/species_names.h"
#include "tables/rod_tables.h"
#include "text/byte_text.h"

#include <vector>

namespace corvessa {

namespace {

constexpr int StatsSize = 28;
constexpr int MewDex = 151;
constexpr qint32 OldRodFromLabel = 7; // ItemUseOldRod: call, jp c, then `ld bc`'s operand

// Every entry begins with its own Pokédex number.
bool StatsHold(const QByteArray& image, qint32 offset, int entries, int firstDex = 1) {
    if (offset < 0 || qint64(offset) + qint64(entries) * StatsSize > image.size())
        return false;
    for (int i = 0; i < entries; ++i) {
        if (quint8(image[offset + i * StatsSize]) != firstDex + i)
            return false;
    }
    return true;
}

// A reason that follows other words: "the image's code reads ...".
QString LowerFirst(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// The release's place is tried only where the image's code has no routine that reads the
// table: where it has one, the table was moved, and the release's bytes are something else.
bool CodeReadsNone(const CodeFind& code) {
    return code.Matches == 0;
}

// Of the rod tables a release offers, the one that holds: a family's members each have their
// own, and only one of them may hold.
std::optional<RodOffsets> OnlyRodsThatHold(const QByteArray& image, const Release& release) {
    std::optional<RodOffsets> only;
    for (const RodOffsets& rods : RodCandidates(release)) {
        if (!RodTablesHold(image, rods))
            continue;
        if (only)
            return std::nullopt;
        only = rods;
    }
    return only;
}

struct WildPlace {
    qint32 Table;
    int Bank; // the bank its pointers lead into
};

struct StatsPlace {
    qint32 Base;
    std::optional<qint32> Mew; // where Mew's entry lies apart
};

struct NamePlace {
    qint32 Offset;
    int Width;
};

struct Finder {
    const QByteArray& Image;
    const SymbolFile* Symbols;
    QString SymbolName;
    CodeTables Code;
    ImageLayout Layout;

    std::optional<qint32> Label(const char* name) const {
        return Symbols ? Symbols->Offset(QLatin1String(name)) : std::nullopt;
    }

    // A note where the symbol file's label and the code disagree; the code's offset is
    // the table's, which lies skip bytes past the label (the Old Rod's entry past its code).
    void Differ(const char* label, qint32 fromSymbols, const CodeFind& code, bool held,
                qint32 skip = 0) {
        if (!code.Offset || *code.Offset == fromSymbols + skip)
            return;
        const qint32 codeLabel = *code.Offset - skip;
        Layout.Notes.append(
            held ? QStringLiteral("%1 puts %2 at %3; the image's code reads it at %4")
                       .arg(SymbolName, QLatin1String(label), OffsetText(fromSymbols),
                            OffsetText(codeLabel))
                 : QStringLiteral("%1 puts %2 at %3, where no such table holds; the image's "
                                  "code reads it at %4")
                       .arg(SymbolName, QLatin1String(label), OffsetText(fromSymbols),
                            OffsetText(codeLabel)));
    }

    void FindWild() {
        if (Code.WildSlotBytes != 2 * 10) {
            Layout.Refusal = Code.Wild.Problem;
            return;
        }
        TableWays<WildPlace> ways;
        const std::optional<qint32> label = Label("WildDataPointers");
        if (label) {
            const std::optional<qint32> loader = Label("LoadWildData");
            ways.Symbols = {*label, BankOf(loader && *loader >= BankSize ? *loader : *label)};
        }
        if (Code.Wild.Offset)
            ways.Code = {*Code.Wild.Offset, Code.WildBank};
        // Only a release whose own table holds: its header alone says nothing of a hack's.
        const Release* held = Layout.HeldRelease;
        if (held && CodeReadsNone(Code.Wild))
            ways.Release = {held->Labels.WildDataPointers, BankOf(held->Labels.WildDataPointers)};
        const TableSearch search = FirstThatHolds(ways, [&](const WildPlace& at, TableSource from) {
            const std::optional<int> maps = WildTableHolds(Image, at.Table);
            if (!maps || at.Bank < 1)
                return false;
            Layout.WildTable = {at.Table, from};
            Layout.WildBank = at.Bank;
            Layout.MapCount = *maps;
            return true;
        });
        if (label)
            Differ("WildDataPointers", *label, Code.Wild, search.FromSymbols());
        if (search.Source)
            return;
        Layout.Refusal =
            !Code.Wild.Problem.isEmpty()
                ? Code.Wild.Problem
                : QStringLiteral("Corvessa finds no wild encounter tables in this image: no "
                                 "symbol file names them, its code reads none that holds, and "
                                 "its header and tables match no release");
    }

    // The rods are taken together; from the symbol file, each where it names it, else from the
    // code.
    void FindRods() {
        const CodeFind& old = Code.OldRod;
        const CodeFind& good = Code.GoodRod;
        const CodeFind& super = Code.SuperRod;
        std::optional<qint32> oldAt = Label("ItemUseOldRod");
        if (oldAt)
            *oldAt += OldRodFromLabel;
        const std::optional<qint32> goodAt = Label("GoodRodMons");
        const std::optional<qint32> groups = Label("SuperRodData");
        const std::optional<qint32> records = Label("SuperRodFishingSlots");
        const std::optional<qint32> superAt = groups ? groups : records;
        TableWays<RodOffsets> ways;
        const std::optional<qint32> o = oldAt ? oldAt : old.Offset;
        const std::optional<qint32> g = goodAt ? goodAt : good.Offset;
        const std::optional<qint32> s = superAt ? superAt : super.Offset;
        if ((oldAt || goodAt || superAt) && o && g && s)
            ways.Symbols = RodOffsets{*o, *g, *s,
                                      groups    ? SuperRodLayout::Groups
                                      : records ? SuperRodLayout::Records
                                                : Code.SuperRodForm};
        if (old.Offset && good.Offset && super.Offset)
            ways.Code = RodOffsets{*old.Offset, *good.Offset, *super.Offset, Code.SuperRodForm};
        const Release* release = Layout.HeaderRelease;
        if (release && CodeReadsNone(old) && CodeReadsNone(good) && CodeReadsNone(super))
            ways.Release = OnlyRodsThatHold(Image, *release);
        const TableSearch search =
            FirstThatHolds(ways, [&](const RodOffsets& rods, TableSource from) {
                if (!RodTablesHold(Image, rods))
                    return false;
                // A rod the symbol file does not name came from the code.
                const auto source = [from](std::optional<qint32> label) {
                    return from == TableSource::FromSymbols && !label ? TableSource::FromCode
                                                                      : from;
                };
                Layout.OldRod = {rods.OldRod, source(oldAt)};
                Layout.GoodRod = {rods.GoodRod, source(goodAt)};
                Layout.SuperRod = {rods.SuperRod, source(superAt)};
                Layout.SuperRodForm = rods.Layout;
                return true;
            });
        const bool held = search.FromSymbols();
        if (oldAt)
            Differ("ItemUseOldRod", *oldAt - OldRodFromLabel, old, held, OldRodFromLabel);
        if (goodAt)
            Differ("GoodRodMons", *goodAt, good, held);
        if (superAt)
            Differ(groups ? "SuperRodData" : "SuperRodFishingSlots", *superAt, super, held);
    }

    void FindStats() {
        TableWays<StatsPlace> ways;
        const std::optional<qint32> label = Label("BaseStats");
        if (label)
            ways.Symbols = {*label, Label("MewBaseStats")};
        if (Code.BaseStats.Offset)
            ways.Code = {*Code.BaseStats.Offset, Code.MewStats.Offset};
        const Release* release = Layout.HeaderRelease;
        if (release && CodeReadsNone(Code.BaseStats))
            ways.Release = {release->Labels.BaseStats,
                            release->Labels.MewBaseStats
                                ? std::optional<qint32>(release->Labels.MewBaseStats)
                                : std::nullopt};
        const TableSearch search =
            FirstThatHolds(ways, [&](const StatsPlace& at, TableSource from) {
                if (!StatsHold(Image, at.Base, at.Mew ? MewDex - 1 : MewDex) ||
                    (at.Mew && !StatsHold(Image, *at.Mew, 1, MewDex)))
                    return false;
                Layout.BaseStats = {at.Base, from};
                Layout.MewStats = at.Mew ? TablePlace{at.Mew, from} : TablePlace{};
                return true;
            });
        if (label)
            Differ("BaseStats", *label, Code.BaseStats, search.FromSymbols());
    }

    void FindEvolutions() {
        const CodeFind& code = Code.Evolutions;
        TableWays<qint32> ways{Label("EvosMovesPointerTable"), code.Offset, std::nullopt};
        const Release* release = Layout.HeaderRelease;
        if (release && release->Labels.EvosMovesPointerTable && CodeReadsNone(code))
            ways.Release = release->Labels.EvosMovesPointerTable;
        const TableSearch search =
            FirstThatHolds(ways, [&](qint32 at, TableSource from) -> Verdict {
                if (EvolutionsAt(Image, at)) {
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
        if (ways.Symbols)
            Differ("EvosMovesPointerTable", *ways.Symbols, code, search.FromSymbols());
        if (search.Source)
            return;
        // Why: each way that was tried, or that none could be. Where the code gives a problem
        // it gave no place, and the release was not tried.
        QStringList why;
        for (const Miss& miss : search.Misses)
            why.append(miss.Why);
        if (!code.Problem.isEmpty())
            why.append(LowerFirst(code.Problem));
        if (why.isEmpty())
            why.append(QStringLiteral("no symbol file names one, its code reads none, and "
                                      "Corvessa knows none for its release"));
        Layout.EvolutionsProblem = why.join(QStringLiteral("; "));
    }

    // Where none holds, the reason the first gives.
    void FindNames() {
        const Release* release = Layout.HeaderRelease;
        const int releaseWidth = release ? release->NameLength : 10;
        const int codeWidth = Code.Names.Offset ? Code.NameLength : releaseWidth;
        TableWays<NamePlace> ways;
        const std::optional<qint32> label = Label("MonsterNames");
        if (label)
            ways.Symbols = {*label, codeWidth};
        if (Code.Names.Offset)
            ways.Code = {*Code.Names.Offset, codeWidth};
        if (release && release->Labels.MonsterNames && CodeReadsNone(Code.Names))
            ways.Release = {release->Labels.MonsterNames, releaseWidth};
        Layout.NameLength = codeWidth;
        const TableSearch search =
            FirstThatHolds(ways, [&](const NamePlace& at, TableSource from) -> Verdict {
                Layout.NameLength = at.Width;
                if (const std::optional<QString> problem =
                        NameTableProblem(Image, at.Offset, at.Width, NameCharset(Layout)))
                    return {false, *problem};
                Layout.Names = {at.Offset, from};
                return true;
            });
        if (label)
            Differ("MonsterNames", *label, Code.Names, search.FromSymbols());
        if (search.Source)
            return;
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
    if (!OldRod.Found() || !GoodRod.Found() || !SuperRod.Found())
        return std::nullopt;
    return RodOffsets{*OldRod.Offset, *GoodRod.Offset, *SuperRod.Offset, SuperRodForm};
}

ImageLayout LocateTables(const QByteArray& image, const SymbolFile* symbols,
                         const QString& symbolName) {
    Finder finder{image, symbols, symbolName, SearchCode(image), {}};
    const HeaderMatch header = MatchHeader(image);
    finder.Layout.HeaderRelease = header.Named;
    finder.Layout.HeldRelease = header.Held;
    finder.Layout.Game = header.Held ? QString(header.Held->Game)
                         : image.size() > TitleLetterOffset
                             ? GameForTitleLetter(quint8(image[TitleLetterOffset]))
                             : QString();
    finder.Layout.SymbolName = symbols ? symbolName : QString();
    finder.FindWild();
    finder.FindRods();
    finder.FindStats();
    finder.FindEvolutions();
    finder.FindNames();
    return finder.Layout;
}

QString LayoutLabel(const ImageLayout& layout, const QString& gameName) {
    const Release* release = layout.HeaderRelease;
    // A release whose tables were not found is not named: nothing of it was verified.
    const QString base = release && layout.Usable() ? QString(release->Name) : gameName;
    if (!layout.WildTable.Found() ||
        (release && *layout.WildTable.Offset == release->Labels.WildDataPointers))
        return base;
    if (layout.WildTable.Source == TableSource::FromSymbols)
        return QStringLiteral("%1, tables from %2").arg(base, layout.SymbolName);
    return QStringLiteral("%1, tables from its code").arg(base);
}

} // namespace corvessa
