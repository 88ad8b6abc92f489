#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace corvessa {

// A BPS file: "BPS1", the source size, the target size and the metadata size as variable-length
// numbers, the metadata, the actions, then the CRC32s of the source, the target and the patch
// before its own CRC, little-endian.
enum class BpsActionKind { SourceRead, TargetRead, SourceCopy, TargetCopy };

QString BpsActionName(BpsActionKind kind);

struct BpsAction {
    BpsActionKind Kind = BpsActionKind::SourceRead;
    qint64 Length = 0;
    qint64 TargetOffset = 0; // where in the target it writes
    qint64 From = 0;     // where it reads: in the source for reads and SourceCopy, else the target
    QByteArrayView Data; // the bytes of a TargetRead
};

struct BpsHeader {
    qint64 SourceSize = 0;
    qint64 TargetSize = 0;
    QByteArrayView Metadata;
    quint32 SourceCrc = 0;
    quint32 TargetCrc = 0;
    quint32 PatchCrc = 0;
};

// Reads a BPS file. The constructor checks the patch's own CRC32 and the header; Next checks
// that each action stays inside the source and the target. Throws PatchError.
class BpsReader {
  public:
    explicit BpsReader(QByteArrayView patch);

    const BpsHeader& Header() const { return Head; }
    // The next action, or nothing once the whole target is written and the actions end.
    std::optional<BpsAction> Next();

  private:
    quint64 Number();

    QByteArrayView Patch;
    qsizetype Pos = 4;
    qsizetype End;
    BpsHeader Head;
    qint64 Output = 0;
    qint64 SourceRelative = 0;
    qint64 TargetRelative = 0;
};

// The BPS patch that turns source into target: SourceReads where the target keeps the source's
// bytes in place, TargetCopies for runs of one byte, SourceCopies for bytes the source holds
// elsewhere, and TargetReads for the rest. A copy is used only where it is shorter, so the
// patch is never larger than one of SourceReads and TargetReads alone.
QByteArray CreateBps(QByteArrayView source, QByteArrayView target, QByteArrayView metadata = {});
// Source with the BPS patch applied. Checks the patch's CRC32 ("damaged patch"), then the
// source's size and CRC32 ("wrong base image"), then the result's ("damaged patch").
QByteArray ApplyBps(QByteArrayView source, QByteArrayView patch);

} // namespace corvessa
