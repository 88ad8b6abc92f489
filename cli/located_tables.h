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
// The file --sym names, or empty.
QString SymbolFileOf(const Invocation& call);

// The image of rom, whose tables were found; ImageRefused, saying why, where none was.
const RomImage& WithTables(const RomFile& rom);

} // namespace corvessa
