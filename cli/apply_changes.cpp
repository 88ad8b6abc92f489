#include "apply_changes.h"

#include "change_document.h"
#include "cli_error.h"
#include "cli_text.h"
#include "rod_changes.h"

#include <QJsonParseError>
#include <QStringList>
#include <algorithm>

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
void CheckSharedBytes(const std::vector<RequestedMap>& maps) {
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
    if (!errors.isEmpty())
        throw ChangeError(errors.join(QLatin1Char('\n')));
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

AppliedChanges ApplyChanges(const RomImage& image, const QJsonDocument& changes) {
    const std::vector<RequestedMap> maps = ReadChangeDocument(image, changes);
    CheckSharedBytes(maps);
    QStringList errors;
    const RodRequest rods = ReadRodChanges(image, changes.object(), errors);
    if (!errors.isEmpty())
        throw ChangeError(errors.join(QLatin1Char('\n')));
    AppliedChanges result{image, {}, {}};
    // Only maps that change are committed: a block that runs past the end would grow the image.
    for (const RequestedMap& request : maps) {
        if (!SameTables(request.Read, request.Wanted))
            request.Wanted.SavePkmn(result.Image);
    }
    // After the blocks, whose commits write back each map's Super Rod list as it was read.
    result.Notes = CommitRodChanges(rods, result.Image);
    result.Bytes = ChangedBytes(image.Data(), result.Image.Data());
    return result;
}

AppliedChanges ApplyChanges(const RomImage& image, const QByteArray& changesJson) {
    QJsonParseError error;
    const QJsonDocument changes = QJsonDocument::fromJson(changesJson, &error);
    if (error.error != QJsonParseError::NoError)
        throw ChangeError(QStringLiteral("The changes are no valid JSON: %1 at byte %2")
                              .arg(error.errorString())
                              .arg(error.offset));
    return ApplyChanges(image, changes);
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
