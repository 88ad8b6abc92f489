/*
 * Loads a ROM image from a named file or an open stream, reading to the end up to MaxRomLength,
 * and takes the new bytes only once the whole read has succeeded. Each change of bytes or symbols
 * then runs LocateTables, which finds the layout, the game, the map names, the listed map count
 * and the species names again, and drops the cached map tables so that MapLayout finds them anew
 * on its next call. WriteAt changes the bytes without locating the tables again. Saving goes
 * through SaveFileAtomically.
 */
#include "rom/rom_image.h"

#include "core_error.h"
#include "layout/symbol_file.h"
#include "maps/map_labels.h"
#include "maps/map_table.h"
#include "rom/file_reading.h"
#include "rom/save_file.h"

#include <QFile>
#include <algorithm>
#include <new>

namespace corvessa {

namespace {

QString OutOfMemory() {
    return QStringLiteral("Out of memory");
}

// Reads to the end of the stream, whatever size the file claims: a pipe claims none, a sysfs
// file a whole page. An endless stream stops at the cap.
QByteArray ReadToEnd(QIODevice& device, const QString& fileName) {
    const qint64 claimed = device.isSequential() ? 0 : device.size();
    QByteArray bytes;
    qint64 done = 0;
    try {
        // Reserves one byte more than the claimed size, so that a file of exactly that size ends
        // on a zero-byte read without growing the buffer. For example, a pipe claims 0, giving
        // clamp(1, 65536, MaxRomLength + 1) = 65536.
        bytes.resize(qsizetype(std::clamp<qint64>(claimed + 1, 1 << 16, MaxRomLength + 1)));
        for (;;) {
            if (done == bytes.size()) {
                // A full buffer of MaxRomLength + 1 bytes means the stream runs past the cap.
                if (done > MaxRomLength)
                    break;
                // Doubles the buffer (65536 becomes 131072), but never past the one byte beyond
                // the cap that shows the stream is too long.
                bytes.resize(qsizetype(std::min<qint64>(2 * done, MaxRomLength + 1)));
            }
            const qint64 got = device.read(bytes.data() + done, bytes.size() - done);
            if (got < 0)
                throw CoreError(QStringLiteral("Stream read error"), fileName,
                                device.errorString());
            if (got == 0)
                break;
            done += got;
        }
    } catch (const std::bad_alloc&) {
        throw CoreError(OutOfMemory(), fileName);
    }
    if (done > MaxRomLength)
        throw CoreError(QStringLiteral("The file is longer than 16 MiB, more than any ROM image"),
                        fileName);
    // Trims the unread tail of the buffer.
    bytes.resize(qsizetype(done));
    return bytes;
}

QByteArray ReadWholeFile(const QString& fileName) {
    QFile file;
    OpenToRead(file, fileName, QIODevice::Unbuffered);
    return ReadToEnd(file, fileName);
}

} // namespace

void RomImage::LoadRomFile(const QString& fileName) {
    QByteArray bytes = ReadWholeFile(fileName);
    // Swapping only after a complete read means a throw leaves the old image in place.
    Bytes.swap(bytes);
    LocateTables();
}

void RomImage::LoadRomDevice(QIODevice& device, const QString& name) {
    QByteArray bytes = ReadToEnd(device, name);
    Bytes.swap(bytes);
    LocateTables();
}

void RomImage::WriteRomFile(const QString& fileName) const {
    SaveFileAtomically(fileName, Bytes);
}

void RomImage::WriteRomFile(const QString& fileName, const QByteArray& expectedOnDisk) const {
    SaveFileAtomically(fileName, Bytes, expectedOnDisk);
}

void RomImage::SetData(const QByteArray& bytes) {
    Bytes = bytes;
    LocateTables();
}

void RomImage::UseSymbols(std::shared_ptr<const SymbolFile> symbols, const QString& name) {
    SymbolTable = std::move(symbols);
    SymbolName = SymbolTable ? name : QString();
    LocateTables();
}

const MapTables& RomImage::MapLayout() const {
    // LocateTables resets Maps, so this lookup runs again after each load.
    if (!Maps)
        Maps = LocateMapTables(Bytes, Located, Symbols());
    return *Maps;
}

QString RomImage::MapName(int map) const {
    if (map >= 0 && size_t(map) < Names.size())
        return Names[size_t(map)];
    return corvessa::MapName(map);
}

void RomImage::LocateTables() {
    Located = corvessa::LocateTables(Bytes, SymbolTable.get(), SymbolName);
    if (!Located.Game.isEmpty())
        Game = Located.Game;
    // Game must already be set here, because AllMapNames uses it.
    Maps.reset();
    Names = AllMapNames(Bytes, Located, Symbols(), Game);
    // A table holding fewer maps than its release lists only its own maps; otherwise all of them
    // are listed.
    Listed = Located.Usable() && Located.MapCount < ReleaseMapCount(Located, Game)
                 ? Located.MapCount
                 : corvessa::MapCount;
    ImageNames = SpeciesNameTable::Read(Bytes, Located);
}

qint32 RomImage::ReadAt(qint32 offset, qint32 count, quint8* dest) const {
    if (offset < 0 || offset >= Length() || count <= 0)
        return 0;
    // With Length 100, offset 90 and count 20, 10 bytes are copied.
    const qint32 n = std::min(count, Length() - offset);
    std::copy_n(Bytes.constData() + offset, n, reinterpret_cast<char*>(dest));
    return n;
}

void RomImage::WriteAt(qint32 offset, qint32 count, const quint8* source) {
    if (count <= 0 || offset < 0)
        return;
    // The sum is taken in 64 bits, so a large offset plus count cannot overflow qint32.
    const qint64 end = qint64(offset) + count;
    // With Length 100, offset 120 and count 4, the image grows to 124 bytes.
    if (end > Length())
        Bytes.resize(qsizetype(end));
    std::copy_n(reinterpret_cast<const char*>(source), count, Bytes.data() + offset);
}

} // namespace corvessa
