#pragma once

#include "layout/image_layout.h"
#include "layout/release.h"
#include "maps/map_tables.h"
#include "species/species_names.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

namespace corvessa {

class SymbolFile;

// The longest image read: twice the largest cartridge, and a stop for an endless stream.
constexpr qint64 MaxRomLength = 16 * 1024 * 1024;

// The whole ROM file held in memory, with the game it was recognised as.
class RomImage {
  public:
    // Replaces the image only when the whole file was read; a failure leaves it as it was.
    void LoadRomFile(const QString& fileName);
    // The same for an open stream, such as standard input; name is what messages call it.
    void LoadRomDevice(QIODevice& device, const QString& name);
    // Writes the image atomically: the file is replaced only by a complete copy.
    void WriteRomFile(const QString& fileName) const;
    // As above, but only while the file still holds exactly expectedOnDisk (the bytes it was
    // loaded from or last written with) or is gone; else throws FileChangedError and writes
    // nothing.
    void WriteRomFile(const QString& fileName, const QByteArray& expectedOnDisk) const;

    // Copies up to count bytes at offset into dest; bytes past the end are left untouched.
    qint32 ReadAt(qint32 offset, qint32 count, quint8* dest) const;
    // Copies count bytes into the image at offset, growing it where they run past its end.
    void WriteAt(qint32 offset, qint32 count, const quint8* source);

    // The layout's game; an image whose layout names none keeps the game of the one before.
    QString GameName() const { return Game; }
    // The release the header and the tables matched; none for an image that matched no row.
    const Release* DetectedRelease() const { return Located.HeldRelease; }
    // Where the image's tables lie, found and checked whenever its bytes or symbols change.
    const ImageLayout& Layout() const { return Located; }
    // The maps with tables, 0 to MapCount() - 1: none when no wild table was found.
    int MapCount() const { return Located.Usable() ? Located.MapCount : 0; }
    // The maps every list shows: MapCount() where the image's table holds fewer maps than its
    // release's, else all 255.
    int ListedMaps() const { return Listed; }
    // Map map's name in this image: never another map's.
    QString MapName(int map) const;
    // The species names the image holds, read whenever its tables are found.
    const SpeciesNameTable& NameTable() const { return ImageNames; }
    // The species the image holds: its own set where its tables hold one, else the
    // cartridges'.
    const SpeciesSet& Species() const { return Located.Species; }
    // The build's symbol file, read as named; none to find the tables without one.
    void UseSymbols(std::shared_ptr<const SymbolFile> symbols, const QString& name);
    // The symbol file in use: none where none was given, or the one given is from another
    // build (Layout().SetAside says why).
    const SymbolFile* Symbols() const {
        return Located.SetAside.isEmpty() ? SymbolTable.get() : nullptr;
    }
    // Where the tables that draw its maps lie, found as the wild tables are, when first asked:
    // a load that draws no map does not search for them.
    const MapTables& MapLayout() const;
    qint32 Length() const { return qint32(Bytes.size()); }
    const QByteArray& Data() const { return Bytes; }

    // For callers that build an image in memory rather than from a file.
    void SetData(const QByteArray& bytes);

  private:
    void LocateTables();

    QByteArray Bytes;
    QString Game;
    std::shared_ptr<const SymbolFile> SymbolTable;
    QString SymbolName;
    ImageLayout Located;
    mutable std::optional<MapTables> Maps; // found at the first MapLayout() after a load
    std::vector<QString> Names;            // every map's, 0 to 254
    int Listed = corvessa::MapCount;
    SpeciesNameTable ImageNames;
};

} // namespace corvessa
