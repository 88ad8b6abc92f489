#pragma once

#include "maps/map_labels.h"

#include <QString>
#include <QtGlobal>

namespace corvessa {

class RomImage;
class SpeciesNameTable;

// The species name of a code by names, or "code 31 (no species)" for a code without one.
QString SpeciesLabel(const SpeciesNameTable& names, quint8 code);
// text followed by spaces up to columns terminal columns; a kana or kanji takes two of them.
QString PaddedToColumns(const QString& text, int columns);
// The game as the dump shows it: "Red", or "not recognised".
QString GameText(const QString& gameName);
// A map number given on the command line, 0 to 254; anything else is a UsageError.
quint8 ParseMapNumber(const QString& text);

} // namespace corvessa
