#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace corvessa {

// The longest symbol file read: far more than any build of these games writes.
constexpr qint64 MaxSymbolFileLength = 16 * 1024 * 1024;

// The file offset of bank:address in the image, or none for an address outside its bank's
// window (bank 0: 0000-3FFF, others 4000-7FFF), such as RAM.
std::optional<qint32> RomOffsetFor(int bank, int address);

// The labels of an RGBDS symbol file ("03:4eeb WildDataPointers") that lie in ROM, with their
// file offsets. Malformed lines, comments and labels outside ROM are passed over.
class SymbolFile {
  public:
    static SymbolFile Parse(const QByteArray& text);
    // Throws CoreError when the file cannot be read or is longer than MaxSymbolFileLength.
    static SymbolFile Read(const QString& fileName);

    std::optional<qint32> Offset(const QString& label) const;
    // Every label at offset, in the file's order.
    QStringList LabelsAt(qint32 offset) const;
    bool Empty() const { return Offsets.isEmpty(); }
    qsizetype Count() const { return Offsets.size(); }

  private:
    QHash<QString, qint32> Offsets; // the first line of a label counts
    QHash<qint32, QStringList> ByOffset;
};

// Where the build's symbol file of romFile lies: the same name with the extension .sym
// ("red.gb" gives "red.sym"; "hack" gives "hack.sym").
QString SymbolFileBeside(const QString& romFile);

} // namespace corvessa
