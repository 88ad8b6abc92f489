#include "layout/image_layout.h"

#include "layout/code_search.h"
#include "layout/release.h"
#include "layout/symbol_file.h"
#include "species/evolutions.h"
#include "species/species_names.h"
#include "tables/rod_tables.h"
#include "text/byte_text.h"

#include <vector>

namespace corvessa {

namespace {

constexpr qint32 BankSize = 0x4000;
constexpr int LastMapIndex = 254;
constexpr int StatsSize = 28;
constexpr int MewDex = 151;
constexpr qint32 OldRodFromLabel = 7; // ItemUseOldRod: call, jp c, then `ld bc`'s operand

const Release* ReleaseOfHeader(const QByteArray& image) {
    if (const Release* matched = MatchRelease(image))
        return matched;
    for (const Release& row : Releases()) {
        if (HeaderMatches(row.Header, image))
            return &row;
    }
    return nullptr;
}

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

struct Finder {
    const QByteArray& Image;
    const SymbolFile* Symbols;
    QString SymbolName;
    CodeTables Code;
    const Release* Matched; // header and table of a release hold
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

    bool TryWild(qint32 offset, int bank, TableSource source) {
        const std::optional<int> maps = WildTableHolds(Image, offset);
        if (!maps || bank < 1)
            return false;
        Layout.WildTable = {offset, source};
        Layout.WildBank = bank;
        Layout.MapCount = *maps;
        return true;
    }

    void FindWild() {
        if (Code.WildSlotBytes != 2 * 10) {
            Layout.Refusal = Code.Wild.Problem;
            return;
        }
        if (const std::optional<qint32> table = Label("WildDataPointers")) {
            const std::optional<qint32> loader = Label("LoadWildData");
            const int bank = loader && *loader >= BankSize ? *loader / BankSize : *table / BankSize;
            const bool held = TryWild(*table, bank, TableSource::FromSymbols);
            Differ("WildDataPointers", *table, Code.Wild, held);
            if (held)
                return;
        }
        if (Code.Wild.Offset && TryWild(*Code.Wild.Offset, Code.WildBank, TableSource::FromCode))
            return;
        if (!Code.Wild.Problem.isEmpty()) {
            Layout.Refusal = Code.Wild.Problem;
            return;
        }
        if (Matched && !Code.Wild.Offset &&
            TryWild(Matched->WildTable, Matched->WildTable / BankSize, TableSource::FromRelease))
            return;
        Layout.Refusal = QStringLiteral(
            "Corvessa finds no wild encounter tables in this image: no symbol file names "
            "them, its code reads none that holds, and its header and tables match no release");
    }

    bool TryRods(const RodOffsets& rods, TableSource oldSource, TableSource goodSource,
                 TableSource superSource) {
        if (!RodTablesHold(Image, rods))
            return false;
        Layout.OldRod = {rods.OldRod, oldSource};
        Layout.GoodRod = {rods.GoodRod, goodSource};
        Layout.SuperRod = {rods.SuperRod, superSource};
        Layout.SuperRodForm = rods.Layout;
        return true;
    }

    void FindRods() {
        const CodeFind& old = Code.OldRod;
        const CodeFind& good = Code.GoodRod;
        const CodeFind& super = Code.SuperRod;
        if (Symbols) {
            // Each rod from the symbol file where it names it, else from the code.
            std::optional<qint32> oldAt = Label("ItemUseOldRod");
            if (oldAt)
                *oldAt += OldRodFromLabel;
            const std::optional<qint32> goodAt = Label("GoodRodMons");
            const std::optional<qint32> groups = Label("SuperRodData");
            const std::optional<qint32> records = Label("SuperRodFishingSlots");
            const bool anyLabel = oldAt || goodAt || groups || records;
            const auto pick = [](std::optional<qint32> label, const CodeFind& code) {
                return label ? label : code.Offset;
            };
            const auto source = [](std::optional<qint32> label) {
                return label ? TableSource::FromSymbols : TableSource::FromCode;
            };
            const std::optional<qint32> o = pick(oldAt, old);
            const std::optional<qint32> g = pick(goodAt, good);
            const std::optional<qint32> s = groups ? groups : records ? records : super.Offset;
            const SuperRodLayout form = groups    ? SuperRodLayout::Groups
                                        : records ? SuperRodLayout::Records
                                                  : Code.SuperRodForm;
            const bool held = anyLabel && o && g && s &&
                              TryRods({*o, *g, *s, form}, source(oldAt), source(goodAt),
                                      source(groups ? groups : records));
            if (oldAt)
                Differ("ItemUseOldRod", *oldAt - OldRodFromLabel, old, held, OldRodFromLabel);
            if (goodAt)
                Differ("GoodRodMons", *goodAt, good, held);
            if (groups || records)
                Differ(groups ? "SuperRodData" : "SuperRodFishingSlots",
                       groups ? *groups : *records, super, held);
            if (held)
                return;
        }
        if (old.Offset && good.Offset && super.Offset &&
            TryRods({*old.Offset, *good.Offset, *super.Offset, Code.SuperRodForm},
                    TableSource::FromCode, TableSource::FromCode, TableSource::FromCode))
            return;
        // Each table at its release's offset holds or not by its own checks.
        const Release* release = Layout.HeaderRelease;
        if (!release || old.Matches + good.Matches + super.Matches > 0)
            return;
        // A family's members each have their own: only one of them may hold.
        std::optional<RodOffsets> only;
        for (const RodOffsets& rods : RodCandidates(*release)) {
            if (!RodTablesHold(Image, rods))
                continue;
            if (only)
                return;
            only = rods;
        }
        if (only)
            TryRods(*only, TableSource::FromRelease, TableSource::FromRelease,
                    TableSource::FromRelease);
    }

    bool TryStats(std::optional<qint32> base, std::optional<qint32> mew, TableSource source) {
        if (!base || !StatsHold(Image, *base, mew ? MewDex - 1 : MewDex) ||
            (mew && !StatsHold(Image, *mew, 1, MewDex)))
            return false;
        Layout.BaseStats = {base, source};
        Layout.MewStats = mew ? TablePlace{mew, source} : TablePlace{};
        return true;
    }

    void FindStats() {
        if (const std::optional<qint32> base = Label("BaseStats")) {
            const bool held = TryStats(base, Label("MewBaseStats"), TableSource::FromSymbols);
            Differ("BaseStats", *base, Code.BaseStats, held);
            if (held)
                return;
        }
        if (TryStats(Code.BaseStats.Offset, Code.MewStats.Offset, TableSource::FromCode))
            return;
        const Release* release = Layout.HeaderRelease;
        if (!release || Code.BaseStats.Matches > 0)
            return;
        TryStats(release->BaseStats,
                 release->MewStats ? std::optional<qint32>(release->MewStats) : std::nullopt,
                 TableSource::FromRelease);
    }

    void FindEvolutions() {
        const CodeFind& code = Code.Evolutions;
        const std::optional<qint32> label = Label("EvosMovesPointerTable");
        if (label) {
            const bool held = EvolutionsAt(Image, *label).has_value();
            Differ("EvosMovesPointerTable", *label, code, held);
            if (held) {
                Layout.Evolutions = {label, TableSource::FromSymbols};
                return;
            }
        }
        if (code.Offset && EvolutionsAt(Image, *code.Offset)) {
            Layout.Evolutions = {code.Offset, TableSource::FromCode};
            return;
        }
        const Release* release = Layout.HeaderRelease;
        const bool tryRelease = release && release->Evolutions && code.Matches == 0;
        if (tryRelease && EvolutionsAt(Image, release->Evolutions)) {
            Layout.Evolutions = {release->Evolutions, TableSource::FromRelease};
            return;
        }
        // Why: each way that was tried, or that none could be.
        QStringList why;
        if (label)
            why.append(QStringLiteral("the table %1 puts at %2 does not hold")
                           .arg(SymbolName, OffsetText(*label)));
        if (!code.Problem.isEmpty())
            why.append(code.Problem.left(1).toLower() + code.Problem.mid(1));
        else if (code.Offset)
            why.append(QStringLiteral("the table its code reads at %1 does not hold")
                           .arg(OffsetText(*code.Offset)));
        if (tryRelease)
            why.append(QStringLiteral("no table holds at its release's offset %1")
                           .arg(OffsetText(release->Evolutions)));
        if (why.isEmpty())
            why.append(QStringLiteral("no symbol file names one, its code reads none, and "
                                      "Corvessa knows none for its release"));
        Layout.EvolutionsProblem = why.join(QStringLiteral("; "));
    }

    // The first of the symbols', the code's and the release's tables that holds; where none
    // does, the reason the first gives.
    void FindNames() {
        const Release* release = Layout.HeaderRelease;
        const int releaseWidth = release ? release->NameLength : 10;
        const int codeWidth = Code.Names.Offset ? Code.NameLength : releaseWidth;
        struct Candidate {
            std::optional<qint32> Offset;
            int Width;
            TableSource Source;
        };
        const std::optional<qint32> label = Label("MonsterNames");
        const Candidate candidates[] = {
            {label, codeWidth, TableSource::FromSymbols},
            {Code.Names.Offset, codeWidth, TableSource::FromCode},
            {release && release->MonsterNames && Code.Names.Matches == 0
                 ? std::optional<qint32>(release->MonsterNames)
                 : std::nullopt,
             releaseWidth, TableSource::FromRelease},
        };
        Layout.NameLength = codeWidth;
        for (const Candidate& c : candidates) {
            if (!c.Offset)
                continue;
            Layout.NameLength = c.Width;
            const std::optional<QString> problem =
                NameTableProblem(Image, *c.Offset, c.Width, NameCharset(Layout));
            if (!problem) {
                Layout.Names = {c.Offset, c.Source};
                Layout.NamesProblem.clear();
                break;
            }
            if (Layout.NamesProblem.isEmpty())
                Layout.NamesProblem = *problem;
        }
        if (label)
            Differ("MonsterNames", *label, Code.Names,
                   Layout.Names.Found() && Layout.Names.Source == TableSource::FromSymbols);
        if (Layout.Names.Found() || !Layout.NamesProblem.isEmpty())
            return;
        // The label reads "English names: " and the reason, so it starts in small letters.
        QString problem = Code.Names.Problem;
        if (!problem.isEmpty())
            problem[0] = problem[0].toLower();
        Layout.NamesProblem =
            problem.isEmpty() ? QStringLiteral("the image's name table was not found") : problem;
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

std::optional<int> WildTableHolds(const QByteArray& image, qint32 offset) {
    if (offset < 0)
        return std::nullopt;
    for (int map = 0; map <= LastMapIndex; ++map) {
        const qint64 at = qint64(offset) + 2 * map;
        if (at + 2 > image.size())
            return std::nullopt;
        const int entry = quint8(image[at]) | quint8(image[at + 1]) << 8;
        if (entry == 0xFFFF && map >= 1)
            return map;
        if (entry < 0x4000 || entry > 0x7FFF)
            return std::nullopt;
    }
    return std::nullopt;
}

ImageLayout LocateTables(const QByteArray& image, const SymbolFile* symbols,
                         const QString& symbolName) {
    Finder finder{image, symbols, symbolName, SearchCode(image), MatchRelease(image), {}};
    finder.Layout.HeaderRelease = ReleaseOfHeader(image);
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
    if (!layout.WildTable.Found() || (release && *layout.WildTable.Offset == release->WildTable))
        return base;
    if (layout.WildTable.Source == TableSource::FromSymbols)
        return QStringLiteral("%1, tables from %2").arg(base, layout.SymbolName);
    return QStringLiteral("%1, tables from its code").arg(base);
}

} // namespace corvessa
