#pragma once

#include "layout/banks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace corvessa {

// The longest symbol file read: far more than any build of these games writes.
constexpr qint64 MaxSymbolFileLength = 16 * 1024 * 1024;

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
    // A build's file has tens of thousands of labels, of which a load asks for a few. Each
    // stays a piece of the file's text, and the index is as small as it can be: on a loaded
    // machine each fresh page of memory costs more than parsing the lines it holds.
    struct Label {
        qint32 Offset;
        qint32 Start; // of its name in Text
        qint32 Length;
    };
    QByteArrayView NameOf(const Label& label) const {
        return QByteArrayView(Text).sliced(label.Start, label.Length);
    }
    // The slot of name in Slots: the one that holds it, or the empty one where it would go.
    size_t SlotOf(QByteArrayView name) const;

    QByteArray Text;
    std::vector<Label> Labels; // the first line of each label, in the file's order
    // Open addressing by name: each slot holds a label's index in Labels + 1, or 0.
    std::vector<qint32> Slots;
    // Labels' indexes by offset, then in the file's order; empty where Labels are in offset
    // order already, as a build writes them.
    std::vector<qint32> ByOffset;
};

// Where the build's symbol file of romFile lies: the same name with the extension .sym
// ("red.gb" gives "red.sym"; "hack" gives "hack.sym").
QString SymbolFileBeside(const QString& romFile);

} // namespace corvessa
