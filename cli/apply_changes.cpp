/*
 * Turns a JSON changes document into edits of a copy of the image. The document is read into
 * requested maps and checked against the image unless forced. It is then expanded into whole-table
 * edits plus rod edits and committed by EditTables. Faults from reading, rods and committing are
 * gathered and thrown as one ChangeError, so a result is returned only when none were found.
 */
#include "apply_changes.h"

#include "change_document.h"
#include "cli_error.h"
#include "image_match.h"
#include "json_reading.h"
#include "rod_changes.h"
#include "text/byte_text.h"

#include <QJsonParseError>

namespace corvessa {

namespace {

// Every table a listed map holds, as a whole: each byte as the document asks for it, so that
// maps which share bytes are checked against each other where they are listed.
void AskTables(const RequestedMap& request, std::vector<EncounterEdit>& edits) {
    for (const TableKind kind : {TableKind::Land, TableKind::Water}) {
        const EncounterBlock& wanted =
            kind == TableKind::Land ? request.Wanted.LandData : request.Wanted.WaterData;
        // Absent tables are skipped, so no edit is ever asked for a table the map lacks.
        if (wanted.Present())
            AppendTableEdits(kind, request.Map, wanted, edits);
    }
}

} // namespace

AppliedChanges ApplyChanges(const RomImage& image, const QJsonDocument& changes,
                            ApplyOptions options) {
    QStringList errors;
    // Field faults are only gathered here. A mismatch below throws on its own and leaves them
    // unreported.
    const std::vector<RequestedMap> maps = ReadChangeDocument(image, changes, errors);
    if (!options.Force) {
        // Values checked against another game's bytes would only add noise: these come alone.
        const QStringList mismatches = ImageMismatches(image, changes.object());
        if (!mismatches.isEmpty())
            throw ChangeError(mismatches.join(QLatin1Char('\n')) +
                              QStringLiteral("\nThe changes do not fit the image; --force "
                                             "applies them all the same"));
    }
    std::vector<EncounterEdit> edits;
    for (const RequestedMap& request : maps)
        AskTables(request, edits);
    const std::vector<EncounterEdit> rods = ReadRodChanges(image, changes.object(), errors);
    edits.insert(edits.end(), rods.begin(), rods.end());
    // Image is a copy of the caller's image, with Bytes and Notes empty. EditTables changes only
    // that copy.
    AppliedChanges result{image, {}, {}};
    const EditOutcome outcome = EditTables(result.Image, edits);
    errors += outcome.Errors;
    // Any fault stops the whole apply, and the edited copy is dropped with the exception.
    if (!errors.isEmpty())
        throw ChangeError(errors.join(QLatin1Char('\n')));
    result.Notes = outcome.Notes;
    result.Bytes = outcome.Bytes;
    return result;
}

AppliedChanges ApplyChanges(const RomImage& image, const QByteArray& changesJson,
                            ApplyOptions options) {
    QJsonParseError error;
    const QJsonDocument changes = QJsonDocument::fromJson(changesJson, &error);
    // The message gives Qt's error text and the byte offset at which parsing failed.
    if (error.error != QJsonParseError::NoError)
        throw ChangeError(QStringLiteral("The changes are no valid JSON: %1 at byte %2")
                              .arg(error.errorString())
                              .arg(error.offset));
    // A parsed QJsonObject holds each key only once, so repeated keys are looked for in the raw
    // text.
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
