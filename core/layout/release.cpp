#include "layout/release.h"

#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "tables/rod_tables.h"

#include <algorithm>
#include <iterator>

namespace corvessa {

namespace {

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
            .MewStats = 0x425B,
            .Rods = {},
            .NameLength = header.Destination == Japan ? 5 : 10};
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
            .BaseStats = 0x383DE,
            .MewStats = 0,
            .Rods = {},
            .NameLength = header.Destination == Japan ? 5 : 10};
}

// Japanese Red and Green were built before the others: their tables lie elsewhere.
constexpr Release RedGreenJapan(QLatin1String name, QLatin1String game, std::string_view title,
                                quint8 version) {
    Release row = RedBlue(name, game, QLatin1String("Japan"), QLatin1String("Japanese"),
                          {title, {}, 0x03, Japan, version}, 0xCF61);
    row.BaseStats = 0x38000;
    row.MewStats = 0x4200;
    return row;
}

constexpr Release WithSpeciesTables(Release row, qint32 evolutions, qint32 names) {
    row.Evolutions = evolutions;
    row.MonsterNames = names;
    return row;
}

constexpr Release Family(Release row) {
    row.Family = true;
    return row;
}

// The Old Rod's species byte and the Super Rod index of Red, Green and Blue, or Yellow's
// first record; on every release the Good Rod lies 0x2C bytes past the Old Rod.
constexpr RodOffsets Groups(qint32 oldRod, qint32 index) {
    return {oldRod, oldRod + 0x2C, index, SuperRodLayout::Groups};
}
constexpr RodOffsets Records(qint32 oldRod, qint32 first) {
    return {oldRod, oldRod + 0x2C, first, SuperRodLayout::Records};
}

constexpr Release WithRods(Release row, RodOffsets rods) {
    row.Rods = rods;
    return row;
}

// One language of a family: the family's header and tables, its own rods.
constexpr Release Member(Release family, QLatin1String name, QLatin1String language,
                         RodOffsets rods) {
    family.Family = false;
    family.Name = name;
    family.Language = language;
    return WithRods(family, rods);
}

constexpr QLatin1String UsEurope("US and Europe");
constexpr QLatin1String Europe("Europe");
constexpr QLatin1String Red("Red");
constexpr QLatin1String Blue("Blue");

constexpr Release RedEurope = Family(
    RedBlue(QLatin1String("Red (Europe)"), Red, Europe, QLatin1String("French, German or Spanish"),
            {"POKEMON RED", {}, 0x1B, Abroad, 0}, PointerTable::RedBlueOffset));
constexpr Release BlueEurope = Family(RedBlue(
    QLatin1String("Blue (Europe)"), Blue, Europe, QLatin1String("French, German or Spanish"),
    {"POKEMON BLUE", {}, 0x1B, Abroad, 0}, PointerTable::RedBlueOffset));
constexpr QLatin1String French("French");
constexpr QLatin1String German("German");
constexpr QLatin1String Spanish("Spanish");

// The US rows come first: an image that matches no row is read as one of them.
constexpr Release Table[] = {
    WithSpeciesTables(
        WithRods(RedBlue(Red, Red, UsEurope, QLatin1String("English"),
                         {"POKEMON RED", {}, 0x13, Abroad, 0}, PointerTable::RedBlueOffset),
                 Groups(0xE253, 0xE919)),
        0x3B05C, 0x1C21E),
    WithSpeciesTables(
        WithRods(RedBlue(Blue, Blue, UsEurope, QLatin1String("English"),
                         {"POKEMON BLUE", {}, 0x13, Abroad, 0}, PointerTable::RedBlueOffset),
                 Groups(0xE253, 0xE919)),
        0x3B05C, 0x1C21E),
    WithSpeciesTables(
        WithRods(Yellow(QLatin1String("Yellow"), UsEurope, QLatin1String("English"),
                        {"POKEMON YELLOW", {}, 0x1B, Abroad, 0}, PointerTable::YellowOffset),
                 Records(0xE100, 0xF5EDA)),
        0x3B1E5, 0),
    RedEurope,
    BlueEurope,
    Member(RedEurope, QLatin1String("Red (French)"), French, Groups(0xE243, 0xE909)),
    Member(RedEurope, QLatin1String("Red (German)"), German, Groups(0xE24C, 0xE912)),
    Member(RedEurope, QLatin1String("Red (Spanish)"), Spanish, Groups(0xE255, 0xE91B)),
    Member(BlueEurope, QLatin1String("Blue (French)"), French, Groups(0xE243, 0xE909)),
    Member(BlueEurope, QLatin1String("Blue (German)"), German, Groups(0xE24C, 0xE912)),
    Member(BlueEurope, QLatin1String("Blue (Spanish)"), Spanish, Groups(0xE255, 0xE91B)),
    WithRods(Yellow(QLatin1String("Yellow (French)"), Europe, French,
                    {"POKEMON YEL", "APSF", 0x1B, Abroad, 0}, PointerTable::YellowOffset),
             Records(0xE0F0, 0xF5ED4)),
    WithRods(RedGreenJapan(QLatin1String("Red (Japan)"), Red, "POKEMON RED", 0),
             Groups(0xE3A2, 0xEC24)),
    WithRods(RedGreenJapan(QLatin1String("Red (Japan 1.1)"), Red, "POKEMON RED", 1),
             Groups(0xE3A2, 0xEC24)),
    WithRods(
        RedGreenJapan(QLatin1String("Green (Japan)"), QLatin1String("Green"), "POKEMON GREEN", 0),
        Groups(0xE3A2, 0xEC24)),
    WithRods(RedGreenJapan(QLatin1String("Green (Japan 1.1)"), QLatin1String("Green"),
                           "POKEMON GREEN", 1),
             Groups(0xE3A2, 0xEC24)),
    WithRods(RedBlue(QLatin1String("Blue (Japan)"), Blue, QLatin1String("Japan"),
                     QLatin1String("Japanese"), {"POKEMON BLUE", {}, 0x03, Japan, 0}, 0xCF61),
             Groups(0xE3C7, 0xEC49)),
    WithRods(Yellow(QLatin1String("Yellow (Japan)"), QLatin1String("Japan"),
                    QLatin1String("Japanese"), {"POKEMON YELLOW", {}, 0x13, Japan, 0}, 0xCB91),
             Records(0xE215, 0xA4C7D)),
    WithRods(Yellow(QLatin1String("Yellow (Japan 1.1)"), QLatin1String("Japan"),
                    QLatin1String("Japanese"), {"POKEMON YELLOW", {}, 0x13, Japan, 1}, 0xCB88),
             Records(0xE20C, 0xA4C7D)),
    WithRods(Yellow(QLatin1String("Yellow (Japan 1.2)"), QLatin1String("Japan"),
                    QLatin1String("Japanese"), {"POKEMON YELLOW", {}, 0x13, Japan, 2}, 0xCB88),
             Records(0xE20C, 0xA4C7D)),
    WithRods(Yellow(QLatin1String("Yellow (Japan 1.3)"), QLatin1String("Japan"),
                    QLatin1String("Japanese"), {"POKEMON YELLOW", {}, 0x13, Japan, 3}, 0xCB88),
             Records(0xE20C, 0xA4C7D)),
};

constexpr int UsRed = 0;
constexpr int UsBlue = 1;
constexpr int UsYellow = 2;

quint8 ByteAt(const QByteArray& image, qint32 offset) {
    return offset < image.size() ? quint8(image[offset]) : 0;
}

bool TextAt(const QByteArray& image, qint32 offset, std::string_view text) {
    return image.size() >= offset + qsizetype(text.size()) &&
           std::equal(text.begin(), text.end(), image.constData() + offset);
}

bool SameHeader(const ReleaseHeader& a, const ReleaseHeader& b) {
    return a.Title == b.Title && a.Maker == b.Maker && a.CartridgeType == b.CartridgeType &&
           a.Destination == b.Destination && a.Version == b.Version;
}

const Release* FamilyOf(const Release& row) {
    for (const Release& family : Table) {
        if (family.Family && &family != &row && SameHeader(family.Header, row.Header))
            return &family;
    }
    return nullptr;
}

// The header fields of row match the image; a title or maker is compared byte for byte.
bool HeaderMatches(const ReleaseHeader& header, const QByteArray& image) {
    return image.size() > VersionOffset && TextAt(image, TitleOffset, header.Title) &&
           TextAt(image, MakerOffset, header.Maker) &&
           ByteAt(image, CartridgeTypeOffset) == header.CartridgeType &&
           ByteAt(image, DestinationOffset) == header.Destination &&
           ByteAt(image, VersionOffset) == header.Version;
}

// A member shares its family's tables: only its rod tables tell it apart.
bool MemberHolds(const Release& row, const QByteArray& image) {
    return row.Family || !FamilyOf(row) || RodTablesHold(image, row.Rods);
}

} // namespace

std::span<const Release> Releases() {
    return Table;
}

QString GameForTitleLetter(quint8 letter) {
    switch (letter) {
    case 0x42:
        return QStringLiteral("Blue");
    case 0x52:
        return QStringLiteral("Red");
    case 0x59:
        return QStringLiteral("Yellow");
    default:
        return QString();
    }
}

HeaderMatch MatchHeader(const QByteArray& image) {
    const Release* family = nullptr;
    const Release* member = nullptr;
    const Release* named = nullptr;
    int members = 0;
    for (const Release& row : Table) {
        if (!HeaderMatches(row.Header, image))
            continue;
        if (!named)
            named = &row;
        if (WildTableHolds(image, row.WildTable) != row.WildEndMap || !MemberHolds(row, image))
            continue;
        if (!row.Family) {
            member = &row;
            ++members;
        } else if (!family) {
            family = &row;
        }
    }
    const Release* held = members == 1 ? member : family;
    return {held, held ? held : named};
}

std::vector<RodOffsets> RodCandidates(const Release& release) {
    if (!release.Family)
        return {release.Rods};
    std::vector<RodOffsets> members;
    for (const Release& row : Table) {
        if (FamilyOf(row) == &release)
            members.push_back(row.Rods);
    }
    return members;
}

const Release& FallbackRelease(const QString& gameName) {
    if (gameName == QLatin1String("Yellow"))
        return Table[UsYellow];
    return gameName == QLatin1String("Blue") ? Table[UsBlue] : Table[UsRed];
}

QString VersionText(const Release& release) {
    return QStringLiteral("1.%1").arg(release.Header.Version);
}

QString GameLabel(const RomImage& image) {
    return LayoutLabel(image.Layout(), image.GameName());
}

} // namespace corvessa
