/*
 * Holds the table of known releases and matches an image against it. MatchHeader takes each row
 * whose cartridge header bytes match. It keeps a row only when the wild table at the row's offset
 * ends at the row's WildEndMap and, for a language member, the member's rod tables hold. Family
 * rows share one header with their language members. One holding member wins; otherwise the first
 * holding family wins. RodCandidates turns a family into its members' rod offsets, and
 * FallbackRelease picks a US row by game name for images that match nothing.
 */
#include "layout/release.h"

#include "layout/cartridge_offsets.h"
#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "tables/rod_tables.h"

#include <algorithm>
#include <iterator>

namespace corvessa {

namespace {

// Standard Game Boy cartridge header positions, each compared by HeaderMatches against one
// ReleaseHeader field.
constexpr qint32 TitleOffset = 0x134;
constexpr qint32 MakerOffset = 0x13F;
constexpr qint32 CartridgeTypeOffset = 0x147;
constexpr qint32 DestinationOffset = 0x14A;
constexpr qint32 VersionOffset = 0x14C;

// Values of the destination byte; RedBlue gives Japan rows 5-byte names and every other row
// 10-byte names.
constexpr quint8 Japan = 0x00;
constexpr quint8 Abroad = 0x01;

// The Old Rod's species byte lies past its routine's call and jump; Red, Green and Blue keep
// their Super Rod's index at SuperRodData, Yellow its records elsewhere.
constexpr qint32 OldRodSpecies = 7;
// The Old Rod's place is ItemUseOldRod plus 7 and the Good Rod's is GoodRodMons; the Super Rod's
// address and form come from the caller.
constexpr RodOffsets RodsOf(const ReleaseOffsets& labels, qint32 superRod, SuperRodLayout form) {
    return {labels.ItemUseOldRod + OldRodSpecies, labels.GoodRodMons, superRod, form};
}

// Red and Blue: 248 maps before the end entry.
constexpr Release RedBlue(QLatin1String name, QLatin1String game, QLatin1String region,
                          QLatin1String language, ReleaseHeader header,
                          const ReleaseOffsets& labels) {
    // A zero SuperRodData leaves Rods default-constructed, so that row carries no rod places.
    return {.Name = name,
            .Game = game,
            .Region = region,
            .Language = language,
            .Header = header,
            .Labels = labels,
            .WildEndMap = 248,
            .Rods = labels.SuperRodData
                        ? RodsOf(labels, labels.SuperRodData, SuperRodLayout::Groups)
                        : RodOffsets{},
            .NameLength = header.Destination == Japan ? 5 : 10};
}

// Yellow: 249 maps before the end entry; its Super Rod's records lie at superRod.
constexpr Release Yellow(QLatin1String name, QLatin1String region, QLatin1String language,
                         ReleaseHeader header, const ReleaseOffsets& labels, qint32 superRod) {
    // Yellow keeps RedBlue's name length and header but replaces the end map and the rods; its
    // Super Rod always takes Records form at the given address.
    Release row = RedBlue(name, QLatin1String("Yellow"), region, language, header, labels);
    row.WildEndMap = 249;
    row.Rods = RodsOf(labels, superRod, SuperRodLayout::Records);
    return row;
}

// Japan Red and Green rows differ only by title and version byte, for example version 1 for the
// 1.1 rows, over cartridge type 0x03 with no maker text.
constexpr Release RedGreenJapan(QLatin1String name, QLatin1String game, std::string_view title,
                                quint8 version, const ReleaseOffsets& labels) {
    return RedBlue(name, game, QLatin1String("Japan"), QLatin1String("Japanese"),
                   {title, {}, 0x03, Japan, version}, labels);
}

// A family row stands for several languages under one header, and no single language's offsets
// tell the members apart.
constexpr Release Family(Release row) {
    row.Family = true;
    return row;
}

// One language of a family: the family's header, its own offsets.
constexpr Release Member(Release family, QLatin1String name, QLatin1String language,
                         const ReleaseOffsets& labels) {
    // A member keeps the family's header, game and region and gives up the Family mark; its rods
    // always come from its own SuperRodData in Groups form.
    family.Family = false;
    family.Name = name;
    family.Language = language;
    family.Labels = labels;
    family.Rods = RodsOf(labels, labels.SuperRodData, SuperRodLayout::Groups);
    return family;
}

constexpr QLatin1String UsEurope("US and Europe");
constexpr QLatin1String Europe("Europe");
constexpr QLatin1String JapanRegion("Japan");
constexpr QLatin1String Japanese("Japanese");
constexpr QLatin1String Red("Red");
constexpr QLatin1String Blue("Blue");
constexpr QLatin1String Green("Green");
constexpr QLatin1String French("French");
constexpr QLatin1String German("German");
constexpr QLatin1String Spanish("Spanish");

namespace c = cartridges;

// All three European Red languages share this header, so MatchHeader can separate them only
// through MemberHolds.
constexpr Release RedEurope =
    Family(RedBlue(QLatin1String("Red (Europe)"), Red, Europe,
                   QLatin1String("French, German or Spanish"), {"POKEMON RED", {}, 0x1B, Abroad, 0},
                   SharedOffsets({c::RedFrench, c::RedGerman, c::RedSpanish})));
constexpr Release BlueEurope = Family(
    RedBlue(QLatin1String("Blue (Europe)"), Blue, Europe,
            QLatin1String("French, German or Spanish"), {"POKEMON BLUE", {}, 0x1B, Abroad, 0},
            SharedOffsets({c::BlueFrench, c::BlueGerman, c::BlueSpanish})));

// The US rows come first: an image that matches no row is read as one of them.
constexpr Release Table[] = {
    RedBlue(Red, Red, UsEurope, QLatin1String("English"), {"POKEMON RED", {}, 0x13, Abroad, 0},
            c::Red),
    RedBlue(Blue, Blue, UsEurope, QLatin1String("English"), {"POKEMON BLUE", {}, 0x13, Abroad, 0},
            c::Blue),
    Yellow(QLatin1String("Yellow"), UsEurope, QLatin1String("English"),
           {"POKEMON YELLOW", {}, 0x1B, Abroad, 0}, c::Yellow, 0xF5EDA),
    RedEurope,
    BlueEurope,
    Member(RedEurope, QLatin1String("Red (French)"), French, c::RedFrench),
    Member(RedEurope, QLatin1String("Red (German)"), German, c::RedGerman),
    Member(RedEurope, QLatin1String("Red (Spanish)"), Spanish, c::RedSpanish),
    Member(BlueEurope, QLatin1String("Blue (French)"), French, c::BlueFrench),
    Member(BlueEurope, QLatin1String("Blue (German)"), German, c::BlueGerman),
    Member(BlueEurope, QLatin1String("Blue (Spanish)"), Spanish, c::BlueSpanish),
    Yellow(QLatin1String("Yellow (French)"), Europe, French,
           {"POKEMON YEL", "APSF", 0x1B, Abroad, 0}, c::YellowFrench, 0xF5ED4),
    RedGreenJapan(QLatin1String("Red (Japan)"), Red, "POKEMON RED", 0, c::RedJapan),
    RedGreenJapan(QLatin1String("Red (Japan 1.1)"), Red, "POKEMON RED", 1, c::RedJapan11),
    RedGreenJapan(QLatin1String("Green (Japan)"), Green, "POKEMON GREEN", 0, c::GreenJapan),
    RedGreenJapan(QLatin1String("Green (Japan 1.1)"), Green, "POKEMON GREEN", 1, c::GreenJapan11),
    RedBlue(QLatin1String("Blue (Japan)"), Blue, JapanRegion, Japanese,
            {"POKEMON BLUE", {}, 0x03, Japan, 0}, c::BlueJapan),
    Yellow(QLatin1String("Yellow (Japan)"), JapanRegion, Japanese,
           {"POKEMON YELLOW", {}, 0x13, Japan, 0}, c::YellowJapan, 0xA4C7D),
    Yellow(QLatin1String("Yellow (Japan 1.1)"), JapanRegion, Japanese,
           {"POKEMON YELLOW", {}, 0x13, Japan, 1}, c::YellowJapan11, 0xA4C7D),
    Yellow(QLatin1String("Yellow (Japan 1.2)"), JapanRegion, Japanese,
           {"POKEMON YELLOW", {}, 0x13, Japan, 2}, c::YellowJapan12, 0xA4C7D),
    Yellow(QLatin1String("Yellow (Japan 1.3)"), JapanRegion, Japanese,
           {"POKEMON YELLOW", {}, 0x13, Japan, 3}, c::YellowJapan13, 0xA4C7D),
};

// Indices into Table of the US rows that FallbackRelease returns; they must follow Table's order.
constexpr int UsRed = 0;
constexpr int UsBlue = 1;
constexpr int UsYellow = 2;

// An offset at or past the image's end reads as 0 instead of failing.
quint8 ByteAt(const QByteArray& image, qint32 offset) {
    return offset < image.size() ? quint8(image[offset]) : 0;
}

// The whole text must lie inside the image before its bytes are compared; a row with no maker text
// leaves the maker bytes unchecked.
bool TextAt(const QByteArray& image, qint32 offset, std::string_view text) {
    return image.size() >= offset + qsizetype(text.size()) &&
           std::equal(text.begin(), text.end(), image.constData() + offset);
}

bool SameHeader(const ReleaseHeader& a, const ReleaseHeader& b) {
    return a.Title == b.Title && a.Maker == b.Maker && a.CartridgeType == b.CartridgeType &&
           a.Destination == b.Destination && a.Version == b.Version;
}

// Returns the first other family row with an identical header, or null for rows outside any
// family; for example, Red (German) yields RedEurope.
const Release* FamilyOf(const Release& row) {
    for (const Release& family : Table) {
        if (family.Family && &family != &row && SameHeader(family.Header, row.Header))
            return &family;
    }
    return nullptr;
}

// The header fields of row match the image; a title or maker is compared byte for byte.
bool HeaderMatches(const ReleaseHeader& header, const QByteArray& image) {
    // The size check needs the image to reach the version byte, the last header field read.
    return image.size() > VersionOffset && TextAt(image, TitleOffset, header.Title) &&
           TextAt(image, MakerOffset, header.Maker) &&
           ByteAt(image, CartridgeTypeOffset) == header.CartridgeType &&
           ByteAt(image, DestinationOffset) == header.Destination &&
           ByteAt(image, VersionOffset) == header.Version;
}

// A member shares its family's tables: only its rod tables tell it apart.
bool MemberHolds(const Release& row, const QByteArray& image) {
    // Family rows and rows outside any family pass at once; only a member must show its own rod
    // tables.
    return row.Family || !FamilyOf(row) || RodTablesHold(image, row.Rods);
}

} // namespace

std::span<const Release> Releases() {
    return Table;
}

// The title letter is compared as a raw byte; any other byte gives an empty QString.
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

// For example, a French Red image matches RedEurope's header and its three members. If only the
// French rods hold, that member is returned; if none or several hold, RedEurope is returned.
HeaderMatch MatchHeader(const QByteArray& image) {
    const Release* family = nullptr;
    const Release* member = nullptr;
    const Release* named = nullptr;
    int members = 0;
    for (const Release& row : Table) {
        if (!HeaderMatches(row.Header, image))
            continue;
        // The first header match is remembered even when its tables fail, so the image can still
        // be named.
        if (!named)
            named = &row;
        // The end index must equal the row's count exactly: a table ending at 248 fails every
        // Yellow row, which expects 249.
        if (WildTableHolds(image, row.Labels.WildDataPointers) != row.WildEndMap ||
            !MemberHolds(row, image))
            continue;
        if (!row.Family) {
            member = &row;
            ++members;
        } else if (!family) {
            family = &row;
        }
    }
    // Several holding members are ambiguous and give way to the family. The second value falls
    // back to the first header match when nothing holds.
    const Release* held = members == 1 ? member : family;
    return {held, held ? held : named};
}

// A family yields each member's rod offsets in Table order, for the caller to try in turn.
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

// Any other name, an empty one included, gives US Red.
const Release& FallbackRelease(const QString& gameName) {
    if (gameName == QLatin1String("Yellow"))
        return Table[UsYellow];
    return gameName == QLatin1String("Blue") ? Table[UsBlue] : Table[UsRed];
}

// The header's version byte becomes the minor number: 0 gives "1.0" and 3 gives "1.3".
QString VersionText(const Release& release) {
    return QStringLiteral("1.%1").arg(release.Header.Version);
}

// Labels the image from its located layout, with its game name for images whose header names no
// release.
QString GameLabel(const RomImage& image) {
    return LayoutLabel(image.Layout(), image.GameName());
}

} // namespace corvessa
