#pragma once

#include "layout/release_offsets.h"
#include "layout/rod_offsets.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>
#include <span>
#include <string_view>
#include <vector>

namespace corvessa {

class RomImage;

// The cartridge header fields that tell one release from another.
struct ReleaseHeader {
    std::string_view Title;   // at 0x134, as many bytes as given
    std::string_view Maker;   // at 0x13F; empty where it is not looked at
    quint8 CartridgeType = 0; // at 0x147
    quint8 Destination = 0;   // at 0x14A: 0 for Japan, 1 elsewhere
    quint8 Version = 0;       // at 0x14C: the mask ROM version
};

// One release of a game: what it is called and where its tables lie. A new release is a new
// row of the table, and a new fixed place is a new column, 0 where a release has none.
struct Release {
    QLatin1String Name;     // as the window shows it: "Red", "Yellow (Japan 1.1)"
    QLatin1String Game;     // GameName: "Red", "Green", "Blue" or "Yellow"
    QLatin1String Region;   // "Japan", "US and Europe", "Europe"
    QLatin1String Language; // "Japanese", "English", "French", ...
    ReleaseHeader Header;
    // A family stands for the releases its header cannot tell apart, with the offsets they
    // share. A row of the same header that is not a family is a member, found by its checks.
    bool Family = false;
    ReleaseOffsets Labels; // where its build puts each label Corvessa reads
    int WildEndMap = 0;    // the map whose entry in WildDataPointers is 0xFFFF, the table's end
    RodOffsets Rods;       // none for a family: each member has its own
    int NameLength = 10;   // each name's width: 10 bytes abroad, 5 in Japan
};

// Every known release, one row each.
std::span<const Release> Releases();

// Offset of the cartridge title letter that tells the three games apart.
constexpr qint32 TitleLetterOffset = 0x13C;

// "Red", "Blue" or "Yellow" for a recognised title letter, else an empty string.
QString GameForTitleLetter(quint8 letter);

// What an image's header says, matched against every row once.
struct HeaderMatch {
    // The release an image holds: a row whose header matches and whose tables pass their
    // checks. Where a family's header matches, it is the one member whose checks hold, else the
    // family. None when no row holds.
    const Release* Held = nullptr;
    // The release the header names, whatever its tables: the one held, else the first row whose
    // header matches.
    const Release* Named = nullptr;
};

HeaderMatch MatchHeader(const QByteArray& image);

// The rod offsets to try for release: its own, or for a family those of each member.
std::vector<RodOffsets> RodCandidates(const Release& release);

// Where an image that matches no release is read: the US release of its GameName; Red's for
// any name but "Blue" or "Yellow".
const Release& FallbackRelease(const QString& gameName);

// The mask ROM version as people write it: "1.0", "1.1".
QString VersionText(const Release& release);
// What the window's game label shows: the release's name, or the game alone when the image
// matched no release.
QString GameLabel(const RomImage& image);

} // namespace corvessa
