#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace corvessa {

struct CodeTables;
struct MapCode;
class SymbolFile;

// A symbol file belongs to the image only when every table the game's code reads lies where
// it says: one from another build would lead every read and write into other bytes. Gives the
// Note that sets symbols (whose name is name) aside, naming the first table that lies
// elsewhere ("hack.sym is not from this build: it puts WildDataPointers at $CEEB, the code
// reads $41200"); none where they agree, or where the code finds none of the tables.
std::optional<QString> OtherBuildNote(const SymbolFile& symbols, const QString& name,
                                      const CodeTables& code, const MapCode& maps);
// The same for image, whose code is searched first.
std::optional<QString> OtherBuildNote(const QByteArray& image, const SymbolFile& symbols,
                                      const QString& name);

} // namespace corvessa
