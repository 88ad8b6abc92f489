/*
 * Makes, reads and applies IPS patches. CreateIps finds the spans where the target differs from
 * the source (ChangedSpans) and splits each span into plain and run records (PutSpan). It hands
 * those records to IpsWriter, which cuts them to the 0xFFFF record limit and steers them around
 * the offset that would read as "EOF". A shorter target also gets a truncation length after "EOF".
 * ApplyIps copies the source and takes checked records from IpsReader one at a time, padding the
 * copy with zero bytes where a record reaches past its end. Once Next returns nothing, it cuts the
 * result to any truncation length.
 */
#include "ips.h"

#include "patch_limits.h"
#include "text/byte_text.h"

#include <algorithm>
#include <vector>

namespace corvessa {

namespace {

// Reads count bytes, most significant first, starting at at. The callers use 2 or 3 and have
// already checked that the bytes lie inside the view.
quint32 BigEndian(QByteArrayView bytes, qsizetype at, int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// Appends the low count bytes of value, most significant first. Bits above those count bytes are
// dropped.
void PutBigEndian(QByteArray& out, quint32 value, int count) {
    for (int i = count - 1; i >= 0; --i)
        out.append(char(value >> (8 * i) & 0xFF));
}

// Writes the records of a target's changed spans.
class IpsWriter {
  public:
    // Out already holds the "PATCH" magic, so Put only appends records and Finish only appends the
    // footer.
    explicit IpsWriter(QByteArrayView target) : Target(target) { Out.append("PATCH"); }

    // Bytes [start, start + length) of the target, as plain records or as runs of one byte.
    void Put(qint32 start, qint32 length, bool run) {
        // Each pass writes one piece and advances start. A piece never starts at IpsEofOffset and
        // is never longer than a record's 2-byte size allows.
        while (length > 0) {
            if (start == IpsEofOffset) {
                // Start one byte earlier, writing the target's own byte there.
                if (!run || Target[start - 1] == Target[start]) {
                    // For a plain piece, or for a run whose byte before matches its fill, the
                    // piece is widened back by one byte. Writing Target[start - 1] again with its
                    // own value changes nothing.
                    --start;
                    ++length;
                } else {
                    // The run's byte before differs, so a 2-byte plain record at start - 1 covers
                    // that byte and the run's first byte. The run then resumes one byte later, at
                    // IpsEofOffset + 1.
                    Record(start - 1, 2, false);
                    ++start;
                    --length;
                    continue;
                }
            }
            qint32 n = std::min(length, IpsMaxRecord);
            // Example: start 0x444F47 with length 0x20000 gives n = 0xFFFF, which would end
            // exactly at 0x454F46. n becomes 0xFFFE, so the next piece starts at 0x454F45. A piece
            // that ends there with nothing left after it is left alone.
            if (start + n == IpsEofOffset && length > n)
                --n; // so that the next piece does not start there either
            Record(start, n, run);
            start += n;
            length -= n;
        }
    }

    // Appends "EOF" and, when truncateTo is given, the 3-byte length the result is cut to.
    QByteArray Finish(std::optional<qint32> truncateTo) {
        Out.append("EOF");
        if (truncateTo)
            PutBigEndian(Out, quint32(*truncateTo), 3);
        return Out;
    }

  private:
    // A run record is 8 bytes: the offset, a zero size, the 2-byte length and the fill byte
    // Target[start]. A plain record is the offset, the size and length bytes of the target.
    void Record(qint32 start, qint32 length, bool run) {
        PutBigEndian(Out, quint32(start), 3);
        if (run) {
            PutBigEndian(Out, 0, 2);
            PutBigEndian(Out, quint32(length), 2);
            Out.append(Target[start]);
        } else {
            PutBigEndian(Out, quint32(length), 2);
            Out.append(Target.sliced(start, length));
        }
    }

    QByteArrayView Target;
    QByteArray Out;
};

// A half-open range [Start, End) of target offsets.
struct Span {
    qint32 Start;
    qint32 End;
};

// The spans of the target that differ from the source; every byte past the source's end
// differs. Gaps shorter than a record header are taken into the span around them.
std::vector<Span> ChangedSpans(QByteArrayView source, QByteArrayView target) {
    // The 3-byte offset and 2-byte size that a separate record would cost.
    constexpr qint32 HeaderSize = 5;
    const qint32 size = qint32(target.size());
    const auto differs = [&](qint32 i) { return i >= source.size() || source[i] != target[i]; };
    std::vector<Span> spans;
    for (qint32 i = 0; i < size; ++i) {
        if (!differs(i))
            continue;
        qint32 end = i + 1;
        while (end < size && differs(end))
            ++end;
        // A gap of fewer than 5 equal bytes is cheaper to write again inside the span than to pay
        // for a new record header. Example: spans [10,12) and [15,20) merge into [10,20), and
        // bytes 12 to 14 are rewritten with their own values.
        if (!spans.empty() && i - spans.back().End < HeaderSize)
            spans.back().End = end;
        else
            spans.push_back({i, end});
        // Byte end is equal to the source or lies past size, so the loop's ++i skipping it loses
        // nothing.
        i = end;
    }
    return spans;
}

// Writes one span, as runs where a run record is shorter than the bytes it replaces together
// with the header of the plain record that has to follow it.
void PutSpan(IpsWriter& writer, QByteArrayView target, const Span& span) {
    // The bytes of a run record: offset, zero size, length and fill byte.
    constexpr qint32 RunSize = 8;
    constexpr qint32 HeaderSize = 5;
    qint32 literalStart = span.Start;
    qint32 i = span.Start;
    while (i < span.End) {
        qint32 end = i + 1;
        while (end < span.End && target[end] == target[i])
            ++end;
        const qint32 length = end - i;
        const qint32 before = i > literalStart ? 0 : HeaderSize; // a plain record saves its header
        const qint32 after = end < span.End ? HeaderSize : 0;    // the bytes after need a header
        // Example: a run at the span's start and end has before 5 and after 0, so 8 < length + 5
        // takes runs of 4 bytes or more. A run in the middle has before 0 and after 5, so 8 + 5 <
        // length takes runs of 14 bytes or more.
        if (RunSize + after < length + before) {
            // Writes the plain bytes before the run. When the run starts at literalStart the
            // length is 0, and Put's loop writes nothing.
            writer.Put(literalStart, i - literalStart, false);
            writer.Put(i, length, true);
            literalStart = end;
        }
        i = end;
    }
    writer.Put(literalStart, span.End - literalStart, false);
}

} // namespace

// Only the magic is checked here. Records and the footer are checked one at a time by Next.
IpsReader::IpsReader(QByteArrayView patch) : Patch(patch), Pos(5) {
    if (!patch.startsWith("PATCH"))
        throw PatchError(PatchFault::Patch, QStringLiteral("not an IPS patch"));
}

std::optional<IpsRecord> IpsReader::Next() {
    if (Done)
        return std::nullopt;
    const qsizetype left = Patch.size() - Pos;
    // Fewer than 3 bytes left can hold neither "EOF" nor a record header.
    if (left < 3)
        ThrowDamaged(QStringLiteral("it ends without \"EOF\""));
    if (Patch.sliced(Pos, 3) == "EOF") {
        Done = true;
        Pos += 3;
        // Exactly 3 bytes after "EOF" are a truncation length. Any other nonzero remainder is
        // rejected.
        if (Patch.size() - Pos == 3)
            Truncation = qint32(BigEndian(Patch, Pos, 3));
        else if (Patch.size() != Pos)
            ThrowDamaged(QStringLiteral("it goes on for %1 after \"EOF\"")
                             .arg(ByteCountText(Patch.size() - Pos)));
        return std::nullopt;
    }
    // Pos has not moved past the record yet, so the message names where the record starts.
    const auto cutShort = [this]() {
        ThrowDamaged(QStringLiteral("the record at byte %1 of the patch is cut short").arg(Pos));
    };
    if (left < 5)
        cutShort();
    IpsRecord record;
    record.Offset = qint32(BigEndian(Patch, Pos, 3));
    record.Length = qint32(BigEndian(Patch, Pos + 3, 2));
    // A zero size marks a run, whose real length and fill byte follow in 3 more bytes.
    if (record.Length == 0) {
        if (left < 8)
            cutShort();
        record.Run = true;
        record.Length = qint32(BigEndian(Patch, Pos + 5, 2));
        record.Fill = quint8(Patch[Pos + 7]);
        if (record.Length == 0)
            ThrowDamaged(
                QStringLiteral("the run at %1 has length 0").arg(OffsetText(record.Offset)));
        Pos += 8;
    } else {
        // The record's data would run past the end of the patch.
        if (left < 5 + record.Length)
            cutShort();
        record.Data = Patch.sliced(Pos + 5, record.Length);
        Pos += 5 + record.Length;
    }
    // Offset is below 2^24 and Length below 2^16, so the sum cannot overflow qint32. A record may
    // end exactly at MaxImageSize.
    if (record.Offset + record.Length > MaxImageSize)
        ThrowDamaged(QStringLiteral("the record at %1 of %2 bytes reaches past 16 MiB")
                         .arg(OffsetText(record.Offset))
                         .arg(record.Length));
    return record;
}

QByteArray CreateIps(QByteArrayView source, QByteArrayView target) {
    CheckImageSize(source.size(), PatchFault::Source);
    CheckImageSize(target.size(), PatchFault::Target);
    IpsWriter writer(target);
    for (const Span& span : ChangedSpans(source, target))
        PutSpan(writer, target, span);
    // A truncation length is written only for a shorter target. A longer target's extra bytes are
    // already in the spans, because ChangedSpans counts every byte past the source's end as
    // differing.
    return writer.Finish(target.size() < source.size() ? std::optional(qint32(target.size()))
                                                       : std::nullopt);
}

QByteArray ApplyIps(QByteArrayView source, QByteArrayView patch) {
    CheckImageSize(source.size(), PatchFault::Source);
    IpsReader reader(patch);
    QByteArray result = source.toByteArray();
    while (const std::optional<IpsRecord> record = reader.Next()) {
        // Next has checked that end is at most MaxImageSize, so this resize stays within 16 MiB.
        const qint32 end = record->Offset + record->Length;
        if (end > result.size())
            result.resize(end, '\0'); // what lies between the old end and the record
        if (record->Run)
            std::fill_n(result.begin() + record->Offset, record->Length, char(record->Fill));
        else
            std::copy_n(record->Data.begin(), record->Length, result.begin() + record->Offset);
    }
    // Truncation comes after all records, so it can also cut off bytes a record wrote. A length
    // past the result's end is rejected rather than padded.
    if (const std::optional<qint32> size = reader.TruncatedSize()) {
        if (*size > result.size())
            ThrowDamaged(QStringLiteral("it cuts the result to %1 bytes, past its end at %2")
                             .arg(*size)
                             .arg(result.size()));
        result.truncate(*size);
    }
    return result;
}

} // namespace corvessa
