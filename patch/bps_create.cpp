#include "bps.h"

#include "crc32.h"
#include "patch_limits.h"

#include <cstring>
#include <vector>

namespace corvessa {

namespace {

void PutLittleEndian(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char(value >> (8 * i) & 0xFF));
}

// 7 bits a byte, the high bit on the last; 1 is taken off what is left after each other byte,
// so that every number has one spelling.
void PutNumber(QByteArray& out, quint64 value) {
    for (;;) {
        const quint8 low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.append(char(0x80 | low));
            return;
        }
        out.append(char(low));
        --value;
    }
}

// The bytes PutNumber writes for value.
qint64 NumberSize(quint64 value) {
    qint64 size = 1;
    for (value >>= 7; value != 0; value >>= 7) {
        --value;
        ++size;
    }
    return size;
}

quint64 ActionWord(BpsActionKind kind, qint64 length) {
    return quint64(length - 1) << 2 | quint64(kind);
}

// A copy's move of its pointer: the distance, with the sign in the low bit.
quint64 MoveWord(qint64 from, qint64 to) {
    return to >= from ? quint64(to - from) << 1 : quint64(from - to) << 1 | 1;
}

// A TargetRead of count bytes, its action and its bytes.
qint64 LiteralSize(qint64 count) {
    return count == 0 ? 0 : NumberSize(ActionWord(BpsActionKind::TargetRead, count)) + count;
}

// The bytes a source match is looked up by; shorter matches are never worth a SourceCopy.
constexpr qint64 MatchKey = 8;

quint64 KeyAt(const char* bytes) {
    quint64 key = 0;
    std::memcpy(&key, bytes, sizeof key);
    return key * 0x9E3779B97F4A7C15ull;
}

struct Copy {
    BpsActionKind Kind = BpsActionKind::SourceCopy;
    qint64 From = 0;
    qint64 Length = 0;
};

// Writes the actions that turn source into target. Where the target holds the source's byte
// in place it is a SourceRead; the stretches between are TargetReads, except where a run of
// the byte before (a TargetCopy) or bytes found elsewhere in the source (a SourceCopy) cost
// less. A copy is taken only when it makes the stretch smaller than a TargetRead would, so
// the patch is never larger than one of reads alone.
class BpsWriter {
  public:
    BpsWriter(QByteArrayView source, QByteArrayView target, QByteArray& out)
        : Source(source), Target(target), Out(out) {}

    void Write();

  private:
    bool Same(qint64 at) const { return at < Source.size() && Source[at] == Target[at]; }
    qint64 SameRun(qint64 at) const;
    void Changed(qint64 begin, qint64 end);
    Copy Best(qint64 at, qint64 end);
    qint64 SourceMatch(qint64 at, qint64 end, qint64& from);
    qint64 CopySize(const Copy& copy) const;
    void PutCopy(const Copy& copy);
    void PutLiteral(qint64 begin, qint64 end);

    QByteArrayView Source;
    QByteArrayView Target;
    QByteArray& Out;
    qint64 SourceRelative = 0;
    qint64 TargetRelative = 0;
    // Where each key of the source first starts, by hash; built at the first long stretch.
    std::vector<qint32> Index;
    int IndexBits = 0;
};

qint64 BpsWriter::SameRun(qint64 at) const {
    qint64 end = at;
    while (end < Target.size() && Same(end))
        ++end;
    return end - at;
}

void BpsWriter::Write() {
    const qint64 size = Target.size();
    qint64 pos = 0;
    while (pos < size) {
        if (Same(pos)) {
            const qint64 n = SameRun(pos);
            PutNumber(Out, ActionWord(BpsActionKind::SourceRead, n));
            pos += n;
            continue;
        }
        // Equal bytes between changes cost less inside the TargetRead than as actions of
        // their own.
        qint64 end = pos;
        for (;;) {
            while (end < size && !Same(end))
                ++end;
            const qint64 gap = SameRun(end);
            if (gap == 0 || gap >= 3 || end + gap == size)
                break;
            end += gap;
        }
        Changed(pos, end);
        pos = end;
    }
}

// Each copy taken must make "what is written so far, then the rest as one TargetRead"
// smaller, so the stretch ends no larger than the one TargetRead it started as.
void BpsWriter::Changed(qint64 begin, qint64 end) {
    qint64 literal = begin;
    qint64 pos = begin;
    while (pos < end) {
        const Copy copy = Best(pos, end);
        const qint64 after = pos + copy.Length;
        if (copy.Length > 0 &&
            LiteralSize(pos - literal) + CopySize(copy) + LiteralSize(end - after) <
                LiteralSize(end - literal)) {
            PutLiteral(literal, pos);
            PutCopy(copy);
            pos = literal = after;
        } else {
            ++pos;
        }
    }
    PutLiteral(literal, end);
}

// The cheaper, byte for byte, of a run of the byte before and a match in the source.
Copy BpsWriter::Best(qint64 at, qint64 end) {
    Copy run{BpsActionKind::TargetCopy, at - 1, 0};
    if (at > 0) {
        const char byte = Target[at - 1];
        while (at + run.Length < end && Target[at + run.Length] == byte)
            ++run.Length;
    }
    Copy match{BpsActionKind::SourceCopy, 0, 0};
    match.Length = SourceMatch(at, end, match.From);
    if (match.Length == 0)
        return run;
    if (run.Length == 0)
        return match;
    return run.Length - CopySize(run) >= match.Length - CopySize(match) ? run : match;
}

// The length of the source's bytes that Target[at, end) starts with, found where the source
// first holds its first MatchKey bytes; 0 when there are none.
qint64 BpsWriter::SourceMatch(qint64 at, qint64 end, qint64& from) {
    if (end - at < MatchKey || Source.size() < MatchKey)
        return 0;
    if (Index.empty()) {
        IndexBits = 8;
        while (IndexBits < 22 && qint64(1) << IndexBits < Source.size())
            ++IndexBits;
        Index.assign(size_t(1) << IndexBits, -1);
        for (qint64 i = Source.size() - MatchKey; i >= 0; --i)
            Index[KeyAt(Source.data() + i) >> (64 - IndexBits)] = qint32(i);
    }
    from = Index[KeyAt(Target.data() + at) >> (64 - IndexBits)];
    if (from < 0 || std::memcmp(Source.data() + from, Target.data() + at, MatchKey) != 0)
        return 0;
    qint64 length = MatchKey;
    while (at + length < end && from + length < Source.size() &&
           Source[from + length] == Target[at + length])
        ++length;
    return length;
}

qint64 BpsWriter::CopySize(const Copy& copy) const {
    const qint64 pointer = copy.Kind == BpsActionKind::SourceCopy ? SourceRelative : TargetRelative;
    return NumberSize(ActionWord(copy.Kind, copy.Length)) +
           NumberSize(MoveWord(pointer, copy.From));
}

void BpsWriter::PutCopy(const Copy& copy) {
    qint64& pointer = copy.Kind == BpsActionKind::SourceCopy ? SourceRelative : TargetRelative;
    PutNumber(Out, ActionWord(copy.Kind, copy.Length));
    PutNumber(Out, MoveWord(pointer, copy.From));
    pointer = copy.From + copy.Length;
}

void BpsWriter::PutLiteral(qint64 begin, qint64 end) {
    if (begin == end)
        return;
    PutNumber(Out, ActionWord(BpsActionKind::TargetRead, end - begin));
    Out.append(Target.sliced(begin, end - begin));
}

} // namespace

QByteArray CreateBps(QByteArrayView source, QByteArrayView target, QByteArrayView metadata) {
    CheckImageSize(source.size(), PatchFault::Source);
    CheckImageSize(target.size(), PatchFault::Target);
    QByteArray out("BPS1");
    PutNumber(out, quint64(source.size()));
    PutNumber(out, quint64(target.size()));
    PutNumber(out, quint64(metadata.size()));
    out.append(metadata);
    BpsWriter(source, target, out).Write();
    PutLittleEndian(out, Crc32(source));
    PutLittleEndian(out, Crc32(target));
    PutLittleEndian(out, Crc32(out));
    return out;
}

} // namespace corvessa
