#pragma once

#include "species/species_names.h"

#include <QByteArray>
#include <QJsonDocument>
#include <optional>

class QTextStream;

namespace corvessa {

class RomImage;

// The JSON dump of every map, or of only one: the shape `apply` reads back, as
// QJsonDocument::toJson(QJsonDocument::Indented) writes it. "name" names each species as choice
// says, "englishName" in English.
QByteArray DumpJsonText(const RomImage& image, std::optional<quint8> onlyMap = std::nullopt,
                        NameChoice choice = NameChoice::Image);
// The same, written to out as it is made.
void WriteDumpJson(QTextStream& out, const RomImage& image, std::optional<quint8> onlyMap,
                   NameChoice choice);
// The same, read back as a document.
QJsonDocument DumpJson(const RomImage& image, std::optional<quint8> onlyMap = std::nullopt,
                       NameChoice choice = NameChoice::Image);

} // namespace corvessa
