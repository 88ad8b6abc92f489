/*
 * Checks a changes document against the image it is about to change and collects one readable line
 * per mismatch. ImageMismatches runs the checks in a fixed order: unrecognised game, game,
 * release, map count, then each listed map's pointer and offset. Each helper gives an empty string
 * or list where its part fits, and treats an absent key as fitting. The map checks read the
 * image's tables once and compare every entry against them.
 */
#include "image_match.h"

#include "cli_text.h"
#include "json_reading.h"
#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "tables/image_tables.h"
#include "text/byte_text.h"

#include <QJsonArray>
#include <optional>

namespace corvessa {

namespace {

QString GameMismatch(const RomImage& image, const QJsonValue& game) {
    // An absent "game" fits any image, and so does a string equal to the image's game name.
    if (game.isUndefined() || (game.isString() && game.toString() == image.GameName()))
        return QString();
    // A non-string is quoted back as JSON text, such as 6 or null, so the message shows exactly
    // what was given.
    const QString given = !game.isString()            ? JsonText(game)
                          : game.toString().isEmpty() ? QStringLiteral("a game not recognised")
                                                      : game.toString();
    return QStringLiteral("The changes are for %1, but the image is %2")
        .arg(given, image.GameName().isEmpty() ? QStringLiteral("not a game we recognise")
                                               : image.GameName());
}

QString ReleaseText(const Release* release) {
    return release ? QStringLiteral("the release %1").arg(release->Name)
                   : QStringLiteral("no known release");
}

// A dump read through one release's tables would write its bytes into another's elsewhere.
QString ReleaseMismatch(const RomImage& image, const QJsonValue& release) {
    const Release* own = image.DetectedRelease();
    // A release given by its name alone stands for the release of that name.
    const QJsonValue name = release.isString() ? release : release.toObject().value("name");
    // A null release fits only an image with no detected release. A name fits only the detected
    // release of that name, so any name given for an image of no known release is reported.
    if (release.isUndefined() || (release.isNull() && !own) ||
        (own && name.isString() && name.toString() == own->Name))
        return QString();
    // An object without a string "name" is shown whole as JSON.
    const QString given = release.isNull()  ? QStringLiteral("an image of no known release")
                          : name.isString() ? QStringLiteral("the release %1").arg(name.toString())
                                            : JsonText(release);
    return QStringLiteral("The changes were made from %1, but the image is %2")
        .arg(given, ReleaseText(own));
}

// The map count the changes were dumped with: their "mapCount", or for an older dump the count
// of the release they name; none where neither says.
std::optional<qint64> ChangesMapCount(const QJsonObject& changes) {
    const QJsonValue count = changes.value("mapCount");
    if (!count.isUndefined())
        return WholeNumber(count).value_or(-1);
    const QJsonValue release = changes.value("release");
    const QJsonValue name = release.isString() ? release : release.toObject().value("name");
    // Without "mapCount", the release named (as a string or as its object's "name") gives the
    // count: its WildEndMap. An unlisted or missing name gives none, and the count is then not
    // checked.
    for (const Release& row : Releases()) {
        if (name.isString() && name.toString() == row.Name)
            return row.WildEndMap;
    }
    return std::nullopt;
}

// A hack that added or removed maps numbers them otherwise: map N is another place.
QString MapCountMismatch(const RomImage& image, const QJsonObject& changes) {
    const std::optional<qint64> count = ChangesMapCount(changes);
    const int own = image.MapCount();
    if (!count || *count == own)
        return QString();
    return QStringLiteral("The changes were made from an image of %1 maps, but the image has %2")
        .arg(changes.value("mapCount").isUndefined() || *count >= 0
                 ? QString::number(*count)
                 : JsonText(changes.value("mapCount")))
        .arg(own);
}

// Each field of a listed map that the changes give and the image does not hold.
QStringList MapMismatches(const QJsonValue& entry, const ImageTables& tables) {
    const std::optional<qint64> map = WholeNumber(entry.toObject().value("map"));
    // Entries without a whole, in-range "map" are skipped, since from the table's end on there is
    // nothing fixed to compare.
    if (!map || *map < 0 || *map >= tables.EndMap)
        return {};
    const MapState& state = tables.Maps[size_t(*map)];
    const struct {
        const char* Key;
        qint64 Value;
    } fields[] = {{"pointer", state.PointerBytes[0] | state.PointerBytes[1] << 8},
                  {"offset", state.MapOffset()}};
    QStringList lines;
    for (const auto& field : fields) {
        const QJsonValue given = entry.toObject().value(QLatin1String(field.Key));
        // A given value that is not a whole number compares unequal to the image's value, because
        // an empty optional never equals a number, so it is reported too.
        if (!given.isUndefined() && WholeNumber(given) != field.Value)
            lines.append(QStringLiteral("map %1, %2: the changes give %3, the image holds %4")
                             .arg(*map)
                             .arg(QLatin1String(field.Key), JsonText(given))
                             .arg(field.Value));
    }
    return lines;
}

} // namespace

QStringList ImageMismatches(const RomImage& image, const QJsonObject& changes) {
    QStringList lines;
    if (image.GameName().isEmpty())
        lines.append(QStringLiteral("The image's game is not recognised from its title letter at "
                                    "%1, so its pointer table cannot be trusted")
                         .arg(OffsetText(TitleLetterOffset)));
    const QString game = GameMismatch(image, changes.value("game"));
    if (!game.isEmpty())
        lines.append(game);
    const QString release = ReleaseMismatch(image, changes.value("release"));
    if (!release.isEmpty())
        lines.append(release);
    const QString maps = MapCountMismatch(image, changes);
    if (!maps.isEmpty())
        lines.append(maps);
    // The tables are read once for all entries. A "maps" that is not an array gives no entries and
    // so no map lines.
    const ImageTables tables = ReadImageTables(image);
    for (const QJsonValue& entry : changes.value("maps").toArray())
        lines += MapMismatches(entry, tables);
    return lines;
}

} // namespace corvessa
