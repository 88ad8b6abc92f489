#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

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
    bool Empty() const { return Labels.empty(); }
    qsizetype Count() const { return qsizetype(Labels.size()); }

  private:
    // A build's file has tens of thousands of labels, of which a load asks for a few: each
    // stays a piece of the file's text until it is asked for, and none is copied.
    struct Label {
        qint32 Offset;
        QByteArrayView Name; // in Text
    };
    QByteArray Text;
    std::vector<Label> Labels;           // the first line of each label, in the file's order
    QHash<QByteArrayView, qint32> Names; // the index of each in Labels
    std::vector<qint32> ByOffset;        // those indexes by offset, then in the file's order
};

// Where the build's symbol file of romFile lies: the same name with the extension .sym
// ("red.gb" gives "red.sym"; "hack" gives "hack.sym").
QString SymbolFileBeside(const QString& romFile);

} // namespace corvessa
