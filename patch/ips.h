#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace corvessa {

// An IPS file: "PATCH", records, "EOF", and optionally a 3-byte length to cut the result to.
// A record is a 3-byte offset and a 2-byte size, both big-endian, then the bytes; a size of 0
// marks a run: a 2-byte length and the byte to repeat.
constexpr qint32 IpsMaxRecord = 0xFFFF;
// A record here would have its offset read as "EOF".
constexpr qint32 IpsEofOffset = 0x454F46;

struct IpsRecord {
    qint32 Offset = 0;
    qint32 Length = 0;
    bool Run = false;
    quint8 Fill = 0;     // the repeated byte of a run
    QByteArrayView Data; // the bytes of a plain record
};

// Reads an IPS file record by record, checking each as it goes; throws PatchError.
class IpsReader {
  public:
    explicit IpsReader(QByteArrayView patch);

    // The next record, or nothing once "EOF" is read.
    std::optional<IpsRecord> Next();
    // After the last record: the length the result is cut to, if the patch gives one.
    std::optional<qint32> TruncatedSize() const { return Truncation; }

  private:
    QByteArrayView Patch;
    qsizetype Pos;
    bool Done = false;
    std::optional<qint32> Truncation;
};

// The IPS patch that turns source into target, with runs where they are shorter.
QByteArray CreateIps(QByteArrayView source, QByteArrayView target);
// Source with the IPS patch applied; throws PatchError and makes nothing on a bad patch.
QByteArray ApplyIps(QByteArrayView source, QByteArrayView patch);

} // namespace corvessa
