#pragma once

#include "species_table.h"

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

    // The name shown for a species index, by the choice.
    QString Name(int index, NameChoice choice = NameChoice::Image) const;
    QString English(int index) const { return SpeciesName(index); }
    // The names came from the image's own table.
    bool FromImage() const { return Problem.isEmpty(); }
    // Why the English names stand in; empty when the image's table was read.
    QString Why() const { return Problem; }

    // The species a typed name means: the image's name first, then the English one, ignoring
    // case (and for Western names, accents). None for a name of no species.
    std::optional<int> Find(const QString& typed) const;

  private:
    std::array<QString, SpeciesCount> Names;
    QString Problem;
};

} // namespace corvessa
