#pragma once

#include "species/charset.h"
#include "species/species_set.h"
#include "species/species_table.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace corvessa {

struct ImageLayout;

// Which of a species' names to show: the image's own, or the English one.
enum class NameChoice { Image, English };

// The species names an image holds, decoded and written as players write them, with the
// English names beside them, for the image's own set of species. Where the image's table was
// not found or failed its checks, its names are the English ones and Problem() says why.
class SpeciesNameTable {
  public:
    // The English names alone, of the cartridges' species.
    SpeciesNameTable();
    // The image's names by species index (entry 0 unused); an empty one is English.
    explicit SpeciesNameTable(const std::array<QString, SpeciesCount>& imageNames);

    // Decodes the name table the layout found, in the character set of the image's language.
    static SpeciesNameTable Read(const QByteArray& image, const ImageLayout& layout);

    // The names shown by the choice: these, or the English ones of the same species.
    SpeciesNameTable Shown(NameChoice choice) const;
    // The species the names are of.
    const SpeciesSet& Species() const { return Set; }
    // The species a code stands for; none for code 0 and the codes of no species.
    std::optional<int> IndexOf(quint8 code) const { return Set.IndexOf(code); }
    // The name shown for a species index, by the choice; empty for an index of no species.
    QString Name(int index, NameChoice choice = NameChoice::Image) const;
    // The English name; a hack's species past the cartridges' are named as in the image.
    QString English(int index) const;
    // The names came from the image's own table.
    bool FromImage() const { return Problem.isEmpty(); }
    // Why the English names stand in; empty when the image's table was read.
    QString Why() const { return Problem; }
    // What the game label adds: "English names: " and the reason, where the image's own names
    // could not be read and it is no US cartridge; else empty.
    QString NamesNote() const;

    // The species a typed name means: the image's name first, then the English one, ignoring
    // case (and for Western names, accents). None for a name of no species.
    std::optional<int> Find(const QString& typed) const;

  private:
    SpeciesSet Set;
    std::vector<QString> Names;     // by index, 0 unused
    std::vector<QString> Englishes; // past the cartridges' species: the image's names
    QString Problem;
    bool Western = true;       // Find folds accents of the image's names
    bool EnglishImage = false; // a US cartridge: its names are the English ones
};

// The internal species codes the cartridges' name tables have entries for, 1 to 190.
constexpr int NameTableEntries = CartridgeCodeCount;

// A species' name as the US cartridges store it: "NIDORAN♀", "MR.MIME", "FARFETCH'D".
QString UsSpelling(int index);
// A stored name as players write it: Western names in capitals get a capital at each word's
// start (after a space, a dot or a hyphen) and small letters elsewhere; others stay as stored.
QString WrittenName(const QString& stored, Charset charset);
// Why the bytes at offset are no name table of names width bytes wide in charset, one for
// each of the set's codes; none when they hold one.
std::optional<QString> NameTableProblem(const QByteArray& image, qint32 offset, int width,
                                        Charset charset, const SpeciesSet& species = SpeciesSet());
// The character set of the names the layout found: the header's release's language, else by
// the names' width.
Charset NameCharset(const ImageLayout& layout);

} // namespace corvessa
