#pragma once

#include "core_error.h"

#include <QCommandLineOption>
#include <QString>

namespace corvessa {

class RomFile;
class RomImage;
struct Invocation;

// An image in which no wild table can be found: the command refuses it, exit status 1.
class ImageRefused : public CoreError {
  public:
    using CoreError::CoreError;
};

// --sym FILE: the build's symbol file, where it is not the one beside the ROM.
QCommandLineOption SymbolOption();
// --sym-a FILE and --sym-b FILE: the same for diff's images A and B.
QCommandLineOption SymbolOptionOf(const QString& image);
// The file --sym (or --sym-a, --sym-b for image "a", "b") names, or empty.
QString SymbolFileOf(const Invocation& call, const QString& image = QString());

// "Note: " and why the symbol file of image was set aside, a line; empty where none was.
QString SetAsideLine(const RomImage& image);

// The image of rom, whose tables were found; ImageRefused, saying why, where none was.
const RomImage& WithTables(const RomFile& rom);

} // namespace corvessa
