#pragma once

#include "maps/map_labels.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class QTextStream;

namespace corvessa {

class RomImage;
class SpeciesNameTable;

// The species name of a code by names, or "code 31 (no species)" for a code without one.
QString SpeciesLabel(const SpeciesNameTable& names, quint8 code);
// text followed by spaces up to columns terminal columns; a kana or kanji takes two of them.
QString PaddedToColumns(const QString& text, int columns);
// The game as the dump shows it: "Red", or "not recognised".
QString GameText(const QString& gameName);
// Writes utf8 after what out holds, to its device as it is where it has one: a dump of
// megabytes need not go to UTF-16 and back. A failed write sets out's status, as out's own does.
void WriteUtf8(QTextStream& out, QByteArrayView utf8);
// A map number given on the command line, 0 to 254; anything else is a UsageError.
quint8 ParseMapNumber(const QString& text);

} // namespace corvessa
