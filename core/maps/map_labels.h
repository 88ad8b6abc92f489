#pragma once

#include <QByteArray>
#include <QString>
#include <span>
#include <vector>

namespace corvessa {

struct ImageLayout;
class RomImage;
class SymbolFile;

// The map header label the cartridge's disassembly gives each map number, in order: the 248 of
// Red, Green and Blue, or the 249 of Yellow.
std::span<const char* const> CartridgeMapLabels(bool yellow);

// A label as words, split at capitals and digits and without its "_h": "SaffronCity_h" is
// "Saffron City", "SilphCo11F_h" "Silph Co 11F".
QString MapNameFromLabel(const QString& label);

// The name of every map of the image, 0 to layout.MapCount - 1; gameName tells Yellow from the
// others where the header names no release. A map is never shown under another map's name:
// - with symbols that name MapHeaderPointers and MapHeaderBanks, each map's header label:
//   the program's own name where the cartridge gives that label the same number, else the
//   label as words, else "Map N";
// - without, where the table ends elsewhere than the release's, the image's Town Map names;
// - else the program's names up to the release's map count, and "Map N" past it; all
//   "Map N" where the table holds fewer maps than the release, which renumbered them.
std::vector<QString> LayoutMapNames(const QByteArray& image, const ImageLayout& layout,
                                    const SymbolFile* symbols, const QString& gameName);

// The maps before the end entry of the image's release, or where the header names none, of
// its game's US release: 248, or 249 for Yellow.
int ReleaseMapCount(const ImageLayout& layout, const QString& gameName);

// LayoutMapNames, and for every map from the table's end to 254 the program's own name where
// the image keeps the release's names, else "Map N": 255 names.
std::vector<QString> AllMapNames(const QByteArray& image, const ImageLayout& layout,
                                 const SymbolFile* symbols, const QString& gameName);

// A map's number and name: 12 "Route 1".
QString MapLabel(const RomImage& image, int map);

} // namespace corvessa
