/*
 * Holds the table of known releases and picks the one an image is. A row matches when the
 * cartridge header's title, maker, type, destination and version agree, and its wild pointer table
 * ends where the row says with every earlier pointer in 4000-7FFF. A plain row that matches alone
 * wins; otherwise the first matching family row is taken. FallbackRelease picks a US row by game
 * name for an image that matches none.
 */
#include "release.h"

#include "pointer_table.h"
#include "rom_image.h"

#include <algorithm>
#include <iterator>

namespace corvessa {

namespace {

// Offsets of the cartridge header's fields in the image.
constexpr qint32 TitleOffset = 0x134;
constexpr qint32 MakerOffset = 0x13F;
constexpr qint32 CartridgeTypeOffset = 0x147;
constexpr qint32 DestinationOffset = 0x14A;
constexpr qint32 VersionOffset = 0x14C;

constexpr quint8 Japan = 0x00;
constexpr quint8 Abroad = 0x01;

// Red and Blue: 248 maps before the end entry; their base stats hold 150, Mew's lies apart.
constexpr Release RedBlue(QLatin1String name, QLatin1String game, QLatin1String region,
                          QLatin1String language, ReleaseHeader header, qint32 wildTable) {
    return {.Name = name,
            .Game = game,
            .Region = region,
            .Language = language,
            .Header = header,
            .WildTable = wildTable,
            .WildEndMap = 248,
            .BaseStats = 0x383DE,
            .MewStats = 0x425B};
}

// Yellow: 249 maps before the end entry; its base stats hold all 151.
constexpr Release Yellow(QLatin1String name, QLatin1String region, QLatin1String language,
                         ReleaseHeader header, qint32 wildTable) {
    return {.Name = name,
            .Game = QLatin1String("Yellow"),
            .Region = region,
            .Language = language,
            .Header = header,
            .WildTable = wildTable,
            .WildEndMap = 249,
            .BaseStats = 0x383DE};
}

// Japanese Red and Green were built before the others: their tables lie elsewhere.
constexpr Release RedGreenJapan(QLatin1String name, QLatin1String game, std::string_view title,
                                quint8 version) {
    // The Japanese Red and Green rows keep RedBlue's map count but use destination Japan,
    // cartridge type 0x03, the wild table at 0xCF61 and base stats at 0x38000.
    Release row = RedBlue(name, game, QLatin1String("Japan"), QLatin1String("Japanese"),
                          {title, {}, 0x03, Japan, version}, 0xCF61);
    row.BaseStats = 0x38000;
    row.MewStats = 0x4200;
    return row;
}

// A family row is taken in MatchRelease only when the plain rows do not give exactly one match.
constexpr Release Family(Release row) {
    row.Family = true;
    return row;
}

constexpr QLatin1String UsEurope("US and Europe");
constexpr QLatin1String Europe("Europe");
constexpr QLatin1String Red("Red");
constexpr QLatin1String Blue("Blue");

// The US rows come first: an image that matches no row is read as one of them.
constexpr Release Table[] = {
    RedBlue(Red, Red, UsEurope, QLatin1String("English"), {"POKEMON RED", {}, 0x13, Abroad, 0},
            PointerTable::RedBlueOffset),
    RedBlue(Blue, Blue, UsEurope, QLatin1String("English"), {"POKEMON BLUE", {}, 0x13, Abroad, 0},
            PointerTable::RedBlueOffset),
    Yellow(QLatin1String("Yellow"), UsEurope, QLatin1String("English"),
           {"POKEMON YELLOW", {}, 0x1B, Abroad, 0}, PointerTable::YellowOffset),
    Family(RedBlue(QLatin1String("Red (Europe)"), Red, Europe,
                   QLatin1String("French, German or Spanish"), {"POKEMON RED", {}, 0x1B, Abroad, 0},
                   PointerTable::RedBlueOffset)),
    Family(RedBlue(QLatin1String("Blue (Europe)"), Blue, Europe,
                   QLatin1String("French, German or Spanish"),
                   {"POKEMON BLUE", {}, 0x1B, Abroad, 0}, PointerTable::RedBlueOffset)),
    Yellow(QLatin1String("Yellow (French)"), Europe, QLatin1String("French"),
           {"POKEMON YEL", "APSF", 0x1B, Abroad, 0}, PointerTable::YellowOffset),
    RedGreenJapan(QLatin1String("Red (Japan)"), Red, "POKEMON RED", 0),
    RedGreenJapan(QLatin1String("Red (Japan 1.1)"), Red, "POKEMON RED", 1),
    RedGreenJapan(QLatin1String("Green (Japan)"), QLatin1String("Green"), "POKEMON GREEN", 0),
    RedGreenJapan(QLatin1String("Green (Japan 1.1)"), QLatin1String("Green"), "POKEMON GREEN", 1),
    RedBlue(QLatin1String("Blue (Japan)"), Blue, QLatin1String("Japan"), QLatin1String("Japanese"),
            {"POKEMON BLUE", {}, 0x03, Japan, 0}, 0xCF61),
    Yellow(QLatin1String("Yellow (Japan)"), QLatin1String("Japan"), QLatin1String("Japanese"),
           {"POKEMON YELLOW", {}, 0x13, Japan, 0}, 0xCB91),
    Yellow(QLatin1String("Yellow (Japan 1.1)"), QLatin1String("Japan"), QLatin1String("Japanese"),
           {"POKEMON YELLOW", {}, 0x13, Japan, 1}, 0xCB88),
    Yellow(QLatin1String("Yellow (Japan 1.2)"), QLatin1String("Japan"), QLatin1String("Japanese"),
           {"POKEMON YELLOW", {}, 0x13, Japan, 2}, 0xCB88),
    Yellow(QLatin1String("Yellow (Japan 1.3)"), QLatin1String("Japan"), QLatin1String("Japanese"),
           {"POKEMON YELLOW", {}, 0x13, Japan, 3}, 0xCB88),
};

// Indexes into Table for FallbackRelease; they follow the order of its first three rows.
constexpr int UsRed = 0;
constexpr int UsBlue = 1;
constexpr int UsYellow = 2;

quint8 ByteAt(const QByteArray& image, qint32 offset) {
    // Reads 0 past the image's end instead of indexing out of range.
    return offset < image.size() ? quint8(image[offset]) : 0;
}

bool TextAt(const QByteArray& image, qint32 offset, std::string_view text) {
    // The size test comes first, so the comparison never reads past the image.
    return image.size() >= offset + qsizetype(text.size()) &&
           std::equal(text.begin(), text.end(), image.constData() + offset);
}

} // namespace

std::span<const Release> Releases() {
    return Table;
}

bool HeaderMatches(const ReleaseHeader& header, const QByteArray& image) {
    // The size test makes each header offset readable, the version byte being the last of them.
    return image.size() > VersionOffset && TextAt(image, TitleOffset, header.Title) &&
           TextAt(image, MakerOffset, header.Maker) &&
           ByteAt(image, CartridgeTypeOffset) == header.CartridgeType &&
           ByteAt(image, DestinationOffset) == header.Destination &&
           ByteAt(image, VersionOffset) == header.Version;
}

bool TablesHold(const Release& row, const QByteArray& image) {
    const auto entry = [&](int map) {
        const qint32 at = row.WildTable + 2 * map;
        return ByteAt(image, at) | ByteAt(image, at + 1) << 8;
    };
    // The table must reach one entry past WildEndMap, and that entry must be 0xFFFF: for US Red it
    // lies at 0xCEEB + 2 × 248 = 0xD0DB.
    if (image.size() < row.WildTable + 2 * (row.WildEndMap + 1) || entry(row.WildEndMap) != 0xFFFF)
        return false;
    for (int map = 0; map < row.WildEndMap; ++map) {
        const int pointer = entry(map);
        // Each map's pointer must lie in the banked window 4000-7FFF.
        if (pointer < 0x4000 || pointer > 0x7FFF)
            return false;
    }
    return true;
}

const Release* MatchRelease(const QByteArray& image) {
    const Release* family = nullptr;
    const Release* member = nullptr;
    int members = 0;
    for (const Release& row : Table) {
        if (!HeaderMatches(row.Header, image) || !TablesHold(row, image))
            continue;
        // A plain row that matches is counted; of the family rows, only the first to match is
        // kept.
        if (!row.Family) {
            member = &row;
            ++members;
        } else if (!family) {
            family = &row;
        }
    }
    // Exactly one plain match wins; with none or several, the first family match is returned,
    // which is null where none matched.
    return members == 1 ? member : family;
}

// Any name other than Yellow or Blue gives US Red.
const Release& FallbackRelease(const QString& gameName) {
    if (gameName == QLatin1String("Yellow"))
        return Table[UsYellow];
    return gameName == QLatin1String("Blue") ? Table[UsBlue] : Table[UsRed];
}

QString VersionText(const Release& release) {
    // A version byte of 1 reads "1.1".
    return QStringLiteral("1.%1").arg(release.Header.Version);
}

QString GameLabel(const RomImage& image) {
    // Without a detected release, the image's own game name is shown.
    const Release* release = image.DetectedRelease();
    return release ? QString(release->Name) : image.GameName();
}

} // namespace corvessa
