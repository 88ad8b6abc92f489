/*
 * Finds where the map header pointer table, the map header bank table and the tileset table lie in
 * an image, and reads the encounter rules from the game's code. Each table has up to three
 * candidate places: the symbol file's labels, the offsets the code reads, and the release's own
 * offsets. FirstThatHolds tries them, and the check lambdas write the place that holds and its
 * source into the result as they go. The reasons of the candidates that failed are gathered, so a
 * table that holds nowhere gets one message naming each source tried.
 */
#include "maps/map_tables.h"

#include "layout/release.h"
#include "layout/symbol_file.h"
#include "layout/table_order.h"
#include "maps/map_bytes.h"
#include "maps/map_code.h"
#include "maps/map_header.h"
#include "maps/tileset.h"
#include "text/byte_text.h"

namespace corvessa {

namespace {

// The release's own offsets of the map tables; 0 where it has none.
struct ReleaseMapOffsets {
    qint32 Headers = 0;
    qint32 Banks = 0;
    qint32 Tilesets = 0;
};

// With no release, every offset stays 0, which the code below reads as no offset for that table.
ReleaseMapOffsets ReleaseMapTables(const Release* release) {
    if (!release)
        return {};
    return {release->Labels.MapHeaderPointers, release->Labels.MapHeaderBanks,
            release->Labels.Tilesets};
}

// A candidate for both header tables at once: a map's header is reached through its pointer and
// its bank together, so the two are tried as a pair.
struct HeaderPlace {
    qint32 Pointers;
    qint32 Banks;
};

// The tables lie in the image and the first map's header reads as one; each other map's entry
// is checked when it is drawn.
Verdict HeadersHold(const QByteArray& image, const HeaderPlace& at, int maps) {
    // The pointer table takes 2 bytes a map and the bank table 1, so with 248 maps the pointers
    // need 496 bytes from at.Pointers; the sum is taken in qint64 so a large offset cannot wrap.
    if (at.Pointers < 0 || at.Banks < 0 || qint64(at.Pointers) + 2 * maps > image.size() ||
        qint64(at.Banks) + maps > image.size())
        return {false, QStringLiteral("the map header tables at %1 and %2 run past the image's end")
                           .arg(OffsetText(at.Pointers), OffsetText(at.Banks))};
    // A scratch MapTables holding only this candidate, so MapHeaderProblem reads map 0's header
    // through these offsets and not through any found earlier.
    MapTables tables;
    tables.Headers = {at.Pointers, TableSource::FromRelease};
    tables.Banks = {at.Banks, TableSource::FromRelease};
    tables.MapCount = maps;
    if (const std::optional<QString> problem = MapHeaderProblem(image, tables, 0))
        return {false, *problem};
    return true;
}

// The tileset table carries no length to bound it, so only tileset 0's header is read to test the
// candidate.
Verdict TilesetsHold(const QByteArray& image, qint32 at) {
    MapTables tables;
    tables.Tilesets = {at, TableSource::FromRelease};
    if (const std::optional<QString> problem = TilesetProblem(image, tables, 0))
        return {false, *problem};
    return true;
}

// Joins each failed candidate's reason, prefixed by its source's name, with the code search's own
// problem; the none text is returned only when there is neither.
QString Reasons(const TableSearch& search, const QString& code, const QString& none) {
    QStringList why;
    for (const Miss& miss : search.Misses)
        why.append(QStringLiteral("from %1: %2").arg(SourceName(miss.Source), miss.Why));
    if (!code.isEmpty())
        why.append(code);
    return why.isEmpty() ? none : why.join(QStringLiteral("; "));
}

} // namespace

MapTables LocateMapTables(const QByteArray& image, const ImageLayout& layout,
                          const SymbolFile* symbols) {
    // The encounter rules are taken before the layout check, so they are kept even when no table
    // can be looked for.
    MapTables found;
    const MapCode code = SearchMapCode(image);
    found.Rules = code.Rules;
    found.RulesProblem = code.RulesProblem;
    if (!layout.Usable()) {
        found.Problem = QStringLiteral("no wild table tells how many maps the image has");
        return found;
    }
    // The header check bounds its tables by this count, so the wild table's map count fixes how
    // many headers must fit.
    found.MapCount = layout.MapCount;
    // Without a symbol file every label is absent, which leaves only the code's and the release's
    // offsets.
    const auto label = [symbols](const char* name) {
        return symbols ? symbols->Offset(QLatin1String(name)) : std::nullopt;
    };
    const ReleaseMapOffsets release = ReleaseMapTables(layout.HeldRelease);

    TableWays<HeaderPlace> headerWays;
    const std::optional<qint32> pointersLabel = label("MapHeaderPointers");
    const std::optional<qint32> banksLabel = label("MapHeaderBanks");
    // A label that names only one of the two tables is paired with the code's offset for the
    // other; the pair counts as from the symbol file when either label was found.
    const std::optional<qint32> pointers = pointersLabel ? pointersLabel : code.Headers.Offset;
    const std::optional<qint32> banks = banksLabel ? banksLabel : code.Banks.Offset;
    if ((pointersLabel || banksLabel) && pointers && banks)
        headerWays.Symbols = HeaderPlace{*pointers, *banks};
    // The code's pair is a candidate of its own as well, so a label pair that fails can still fall
    // back to it.
    if (code.Headers.Offset && code.Banks.Offset)
        headerWays.Code = HeaderPlace{*code.Headers.Offset, *code.Banks.Offset};
    // The release's offsets are tried only when the code search matched nothing for either header
    // table.
    if (release.Headers && release.Banks && code.Headers.Matches == 0 && code.Banks.Matches == 0)
        headerWays.Release = HeaderPlace{release.Headers, release.Banks};
    const TableSearch headers =
        FirstThatHolds(headerWays, [&](const HeaderPlace& at, TableSource from) {
            // Only a place that holds is written into found; the verdict of one that fails is
            // handed back to the search.
            Verdict verdict = HeadersHold(image, at, found.MapCount);
            if (verdict.Holds) {
                found.Headers = {at.Pointers, from};
                found.Banks = {at.Banks, from};
            }
            return verdict;
        });

    // Symbol label, then code offset; the release's slot starts empty and is filled below only
    // when the code found no match, as for the headers.
    TableWays<qint32> tilesetWays{label("Tilesets"), code.Tilesets.Offset, std::nullopt};
    if (release.Tilesets && code.Tilesets.Matches == 0)
        tilesetWays.Release = release.Tilesets;
    const TableSearch tilesets = FirstThatHolds(tilesetWays, [&](qint32 at, TableSource from) {
        Verdict verdict = TilesetsHold(image, at);
        if (verdict.Holds)
            found.Tilesets = {at, from};
        return verdict;
    });

    QStringList problems;
    // The code's header problem is given first; its bank problem is used only when the header one
    // is empty.
    if (!headers.Source)
        problems.append(QStringLiteral("no map header table holds (%1)")
                            .arg(Reasons(headers,
                                         code.Headers.Problem.isEmpty() ? code.Banks.Problem
                                                                        : code.Headers.Problem,
                                         QStringLiteral("no symbol file names one, its code "
                                                        "reads none, and its release has none"))));
    if (!tilesets.Source)
        problems.append(
            QStringLiteral("no tileset table holds (%1)")
                .arg(Reasons(tilesets, code.Tilesets.Problem,
                             QStringLiteral("no symbol file names one, its code reads none, "
                                            "and its release has none"))));
    // Problem is empty only when both searches held; when one fails, the other's place is still
    // set in found.
    found.Problem = problems.join(QStringLiteral("; "));
    return found;
}

} // namespace corvessa
