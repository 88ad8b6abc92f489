#pragma once

#include "species/charset.h"
#include "species/species_table.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace corvessa {

struct ImageLayout;

// Which of a species' names to show: the image's own, or the English one.
enum class NameChoice { Image, English };

// The species names an image holds, decoded and written as players write them, with the
// English names beside them. Where the image's table was not found or failed its checks, its
// names are the English ones and Problem() says why.
class SpeciesNameTable {
  public:
    // The English names alone.
    SpeciesNameTable();
    // The image's names by species index (0, Missingno, included); an empty one is English.
    explicit SpeciesNameTable(const std::array<QString, SpeciesCount>& imageNames);

    // Decodes the name table the layout found, in the character set of the image's language.
    static SpeciesNameTable Read(const QByteArray& image, const ImageLayout& layout);

    // The names shown by the choice: these, or the English ones alone.
    SpeciesNameTable Shown(NameChoice choice) const {
        return choice == NameChoice::English ? SpeciesNameTable() : *this;
    }
    // The name shown for a species index, by the choice.
    QString Name(int index, NameChoice choice = NameChoice::Image) const;
    QString English(int index) const { return SpeciesName(index); }
    // The names came from the image's own table.
    bool FromImage() const { return Problem.isEmpty(); }
    // Why the English names stand in; empty when the image's table was read.
    QString Why() const { return Problem; }
    // What the game label adds: "English names: " and the reason, where the image's own names
    // could not be read and its language is not English; else empty.
    QString NamesNote() const;

    // The species a typed name means: the image's name first, then the English one, ignoring
    // case (and for Western names, accents). None for a name of no species.
    std::optional<int> Find(const QString& typed) const;

  private:
    std::array<QString, SpeciesCount> Names;
    QString Problem;
    bool Western = true;       // Find folds accents of the image's names
    bool EnglishImage = false; // the image's language is English: its names are the English ones
};

// The internal species codes a name table has entries for, 1 to 190.
constexpr int NameTableEntries = 190;

// A species' name as the US cartridges store it: "NIDORAN♀", "MR.MIME", "FARFETCH'D".
QString UsSpelling(int index);
// A stored name as players write it: Western names in capitals get a capital at each word's
// start (after a space, a dot or a hyphen) and small letters elsewhere; others stay as stored.
QString WrittenName(const QString& stored, Charset charset);
// Why the bytes at offset are no name table of names width bytes wide in charset; none when
// they hold one.
std::optional<QString> NameTableProblem(const QByteArray& image, qint32 offset, int width,
                                        Charset charset);
// The character set of the names the layout found: the header's release's language, else by
// the names' width.
Charset NameCharset(const ImageLayout& layout);

} // namespace corvessa
