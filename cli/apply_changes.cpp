#include "apply_changes.h"

#include "change_document.h"
#include "cli_error.h"
#include "cli_text.h"
#include "image_match.h"
#include "json_reading.h"
#include "rod_changes.h"
#include "tables/image_tables.h"
#include "text/byte_text.h"

#include <QJsonParseError>
#include <QStringList>
#include <algorithm>
#include <array>

namespace corvessa {

namespace {

bool SameTables(const MapState& a, const MapState& b) {
    return a.LandData == b.LandData && a.WaterData == b.WaterData;
}

// A present table as a change writes it: its bytes and where they go.
struct PlacedTable {
    const RequestedMap* Request;
    QString Table;
    qint32 Offset;
    const EncounterBlock* Block;
};

std::vector<PlacedTable> PlacedTables(const std::vector<RequestedMap>& maps) {
    std::vector<PlacedTable> tables;
    for (const RequestedMap& request : maps) {
        const MapState& wanted = request.Wanted;
        if (wanted.LandPresent())
            tables.push_back(
                {&request, QStringLiteral("land"), wanted.LandCommitOffset(), &wanted.LandData});
        if (wanted.WaterPresent())
            tables.push_back(
                {&request, QStringLiteral("water"), wanted.WaterCommitOffset(), &wanted.WaterData});
    }
    return tables;
}

// The first offset where two tables ask for different bytes, or none.
std::optional<qint32> Disagreement(const PlacedTable& a, const PlacedTable& b) {
    const qint32 from = std::max(a.Offset, b.Offset);
    const qint32 to = std::min(a.Offset, b.Offset) + BlockSize;
    for (qint32 at = from; at < to; ++at) {
        if (a.Block->Bytes[at - a.Offset] != b.Block->Bytes[at - b.Offset])
            return at;
    }
    return std::nullopt;
}

// Maps whose tables share bytes (most often one block behind several pointers) may only
// ask for the same contents there; otherwise the last commit would silently win.
QStringList SharedByteConflicts(const std::vector<RequestedMap>& maps) {
    const std::vector<PlacedTable> tables = PlacedTables(maps);
    QStringList errors;
    for (size_t i = 0; i < tables.size(); ++i) {
        for (size_t j = i + 1; j < tables.size(); ++j) {
            const PlacedTable& a = tables[i];
            const PlacedTable& b = tables[j];
            if (a.Request == b.Request || !Disagreement(a, b))
                continue;
            const QString at = OffsetText(std::max(a.Offset, b.Offset));
            const QString what =
                a.Table == b.Table && a.Offset == b.Offset
                    ? QStringLiteral("their %1 tables share the block at %2").arg(a.Table, at)
                    : QStringLiteral("the %1 table of one and the %2 table of the other share "
                                     "the bytes from %3")
                          .arg(a.Table, b.Table, at);
            errors.append(QStringLiteral("maps %1 and %2: %3 but ask for different contents")
                              .arg(a.Request->Map)
                              .arg(b.Request->Map)
                              .arg(what));
        }
    }
    return errors;
}

// Present and with the same bytes, or absent in both: what a map's reader sees.
bool SameTable(const EncounterBlock& a, const EncounterBlock& b) {
    return a.Present() == b.Present() && (!a.Present() || a == b);
}

QString TableWord(bool land) {
    return land ? QStringLiteral("land") : QStringLiteral("water");
}

// What the committed bytes do to every map of the table, listed or not: a table that appears
// or disappears, or a listed map that would not read as asked, is a fault; an unlisted map
// whose tables change gets a note.
class Effects {
  public:
    Effects(const RomImage& before, const RomImage& after, const std::vector<RequestedMap>& maps)
        : Image(before), Before(ReadImageTables(before).Maps), After(ReadImageTables(after).Maps),
          End(before.MapCount()) {
        for (const RequestedMap& request : maps)
            Wanted[request.Map] = &request.Wanted;
        // A table may share bytes with the pointer table itself: read its end from the new bytes.
        const int end =
            WildTableHolds(after.Data(), after.Layout().WildTable.Offset.value_or(-1)).value_or(0);
        if (end != End)
            Errors.append(QStringLiteral("The changes would move the end of the pointer table "
                                         "from map %1 to map %2")
                              .arg(End)
                              .arg(end));
        for (int m = 0; m < End; ++m)
            Check(m);
    }

    QStringList Errors;
    QStringList Notes;

  private:
    void Check(int m) {
        const MapState& was = Before[m];
        const MapState& now = After[m];
        bool presenceChanges = false;
        for (const bool land : {true, false}) {
            const EncounterBlock& a = land ? was.LandData : was.WaterData;
            const EncounterBlock& b = land ? now.LandData : now.WaterData;
            if (a.Present() != b.Present()) {
                presenceChanges = true;
                Errors.append(
                    QStringLiteral("map %1, %2: the changes would make this table %3; %4")
                        .arg(m)
                        .arg(TableWord(land),
                             a.Present() ? QStringLiteral("disappear") : QStringLiteral("appear"),
                             QStringLiteral("the presence of a table never changes")));
            }
        }
        const bool moved = was.PointerBytes != now.PointerBytes;
        if (presenceChanges)
            return;
        // Listed maps that share bytes are checked against each other before the commit.
        if (const MapState* wanted = Wanted[m]) {
            if (moved && (!SameTable(wanted->LandData, now.LandData) ||
                          !SameTable(wanted->WaterData, now.WaterData)))
                Errors.append(QStringLiteral("map %1: the changes overwrite its pointer, so it "
                                             "would not read as asked")
                                  .arg(m));
            return;
        }
        if (moved) {
            Notes.append(QStringLiteral("also changes map %1, whose pointer the changes overwrite")
                             .arg(MapLabel(Image, m)));
            return;
        }
        QStringList shared;
        for (const bool land : {true, false}) {
            const EncounterBlock& a = land ? was.LandData : was.WaterData;
            const EncounterBlock& b = land ? now.LandData : now.WaterData;
            if (!SameTable(a, b))
                shared.append(
                    QStringLiteral("the %1 table at %2")
                        .arg(TableWord(land),
                             OffsetText(land ? was.LandCommitOffset() : was.WaterCommitOffset())));
        }
        if (!shared.isEmpty())
            Notes.append(QStringLiteral("also changes map %1, which shares %2")
                             .arg(MapLabel(Image, m), shared.join(QStringLiteral(" and "))));
    }

    using AllMaps = std::array<MapState, MapCount>;
    const RomImage& Image;
    const AllMaps Before;
    const AllMaps After;
    const int End;
    std::array<const MapState*, MapCount> Wanted{};
};

// A land or water table and the rod tables that share bytes (only a hack lays them out so) can
// change neither side there: each commit would undo the other's edit, or rewrite a count.
QStringList RodOverlaps(const RomImage& image, const std::vector<RequestedMap>& maps,
                        const RodRequest& rods) {
    QStringList errors;
    if (!rods.Read.Present())
        return errors;
    for (const RequestedMap& request : maps) {
        for (const bool land : {true, false}) {
            const EncounterBlock& was = land ? request.Read.LandData : request.Read.WaterData;
            const EncounterBlock& now = land ? request.Wanted.LandData : request.Wanted.WaterData;
            const qint32 at =
                land ? request.Read.LandCommitOffset() : request.Read.WaterCommitOffset();
            if (now.Present() && !(was == now) && rods.Read.Overlaps(at, BlockSize))
                errors.append(QStringLiteral("map %1, %2: its table at %3 shares bytes with the "
                                             "rod tables, so it cannot change")
                                  .arg(request.Map)
                                  .arg(TableWord(land), OffsetText(at)));
        }
    }
    RomImage wanted = image;
    rods.Wanted.CommitRodTables(wanted);
    const ImageTables tables = ReadImageTables(image);
    for (const qint32 entry : rods.Read.EntryOffsets()) {
        if (image.Data()[entry] == wanted.Data()[entry])
            continue;
        for (int m = 0; m < tables.EndMap; ++m) {
            const MapState& map = tables.Maps[size_t(m)];
            for (const bool land : {true, false}) {
                const qint32 at = land ? map.LandCommitOffset() : map.WaterCommitOffset();
                const bool present = land ? map.LandPresent() : map.WaterPresent();
                if (present && entry >= at && entry < at + BlockSize)
                    errors.append(QStringLiteral("the rod entry at %1 lies in the %2 table of "
                                                 "map %3, so it cannot change")
                                      .arg(OffsetText(entry), TableWord(land))
                                      .arg(m));
            }
        }
    }
    return errors;
}

std::vector<ByteChange> ChangedBytes(const QByteArray& before, const QByteArray& after) {
    std::vector<ByteChange> bytes;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const quint8 now = quint8(after[i]);
        if (i >= before.size())
            bytes.push_back({qint32(i), std::nullopt, now});
        else if (quint8(before[i]) != now)
            bytes.push_back({qint32(i), quint8(before[i]), now});
    }
    return bytes;
}

} // namespace

AppliedChanges ApplyChanges(const RomImage& image, const QJsonDocument& changes,
                            ApplyOptions options) {
    QStringList errors;
    const std::vector<RequestedMap> maps = ReadChangeDocument(image, changes, errors);
    if (!options.Force) {
        // Values checked against another game's bytes would only add noise: these come alone.
        const QStringList mismatches = ImageMismatches(image, changes.object());
        if (!mismatches.isEmpty())
            throw ChangeError(mismatches.join(QLatin1Char('\n')) +
                              QStringLiteral("\nThe changes do not fit the image; --force "
                                             "applies them all the same"));
    }
    errors += SharedByteConflicts(maps);
    const RodRequest rods = ReadRodChanges(image, changes.object(), errors);
    errors += RodOverlaps(image, maps, rods);
    AppliedChanges result{image, {}, {}};
    // Only maps that change are committed: a block that runs past the end would grow the image.
    for (const RequestedMap& request : maps) {
        if (!SameTables(request.Read, request.Wanted))
            request.Wanted.SavePkmn(result.Image);
    }
    const Effects effects(image, result.Image, maps);
    errors += effects.Errors;
    if (!errors.isEmpty())
        throw ChangeError(errors.join(QLatin1Char('\n')));
    result.Notes = effects.Notes;
    result.Notes += CommitRodChanges(rods, result.Image);
    result.Bytes = ChangedBytes(image.Data(), result.Image.Data());
    return result;
}

AppliedChanges ApplyChanges(const RomImage& image, const QByteArray& changesJson,
                            ApplyOptions options) {
    QJsonParseError error;
    const QJsonDocument changes = QJsonDocument::fromJson(changesJson, &error);
    if (error.error != QJsonParseError::NoError)
        throw ChangeError(QStringLiteral("The changes are no valid JSON: %1 at byte %2")
                              .arg(error.errorString())
                              .arg(error.offset));
    const QStringList duplicates = DuplicateKeys(changesJson);
    if (!duplicates.isEmpty())
        throw ChangeError(duplicates.join(QLatin1Char('\n')));
    return ApplyChanges(image, changes, options);
}

QString ByteChangesText(const std::vector<ByteChange>& bytes) {
    QString text;
    for (const ByteChange& change : bytes)
        text += QStringLiteral("%1 %2 %3\n")
                    .arg(OffsetText(change.Offset),
                         change.Before ? QString::number(*change.Before) : QStringLiteral("-"),
                         QString::number(change.After));
    return text;
}

} // namespace corvessa
