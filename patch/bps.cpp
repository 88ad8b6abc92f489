/*
 * Reads and applies BPS patches. BpsReader's constructor checks the header: the magic, the patch's
 * own CRC32, and the source, target and metadata sizes. Each call to Next then decodes one action
 * and advances state kept across calls: the read position, the target length written so far, and
 * the two copy pointers. Next checks every action against the source and target bounds, so
 * ApplyBps copies without range checks of its own. ApplyBps matches the source's size and CRC32,
 * fills a zeroed target action by action, and finally checks the target's CRC32.
 */
#include "bps.h"

#include "crc32.h"
#include "patch_error.h"
#include "patch_limits.h"

#include <algorithm>
#include <limits>

namespace corvessa {

namespace {

// The footer holds three four-byte CRC32s: source, target, then the patch's own.
constexpr qsizetype FooterSize = 12;

// Reads four bytes from at, least significant first: 01 02 03 04 gives 0x04030201.
quint32 LittleEndian(QByteArrayView bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

} // namespace

QString BpsActionName(BpsActionKind kind) {
    switch (kind) {
    case BpsActionKind::SourceRead:
        return QStringLiteral("SourceRead");
    case BpsActionKind::TargetRead:
        return QStringLiteral("TargetRead");
    case BpsActionKind::SourceCopy:
        return QStringLiteral("SourceCopy");
    case BpsActionKind::TargetCopy:
        return QStringLiteral("TargetCopy");
    }
    // Reached only for a value outside the four named kinds, which gets an empty name.
    return QString();
}

// End marks where the footer starts, so numbers and actions are never read from it.
BpsReader::BpsReader(QByteArrayView patch) : Patch(patch), End(patch.size() - FooterSize) {
    if (!patch.startsWith("BPS1"))
        throw PatchError(PatchFault::Patch, QStringLiteral("not a BPS patch"));
    // The minimum is the magic, three one-byte numbers and the footer.
    if (patch.size() < 4 + 3 + FooterSize)
        ThrowDamaged(QStringLiteral("%1 bytes are too few for a BPS patch").arg(patch.size()));
    Head.SourceCrc = LittleEndian(patch, End);
    Head.TargetCrc = LittleEndian(patch, End + 4);
    Head.PatchCrc = LittleEndian(patch, End + 8);
    // The CRC covers everything except its own four bytes, including the source and target CRCs.
    const quint32 crc = Crc32(patch.first(patch.size() - 4));
    if (crc != Head.PatchCrc)
        ThrowDamaged(QStringLiteral("its CRC32 says %1, its bytes give %2")
                         .arg(Crc32Text(Head.PatchCrc), Crc32Text(crc)));

    const quint64 sourceSize = Number();
    const quint64 targetSize = Number();
    const quint64 metadataSize = Number();
    if (sourceSize > quint64(MaxImageSize))
        ThrowDamaged(
            QStringLiteral("it is for a source of %1 bytes, more than 16 MiB").arg(sourceSize));
    if (targetSize > quint64(MaxImageSize))
        ThrowDamaged(
            QStringLiteral("it makes a target of %1 bytes, more than 16 MiB").arg(targetSize));
    // Bounding metadata by End - Pos keeps the slice and everything after it out of the footer.
    if (metadataSize > quint64(End - Pos))
        ThrowDamaged(
            QStringLiteral("its metadata of %1 bytes runs past its end").arg(metadataSize));
    Head.SourceSize = qint64(sourceSize);
    Head.TargetSize = qint64(targetSize);
    Head.Metadata = patch.sliced(Pos, qsizetype(metadataSize));
    Pos += qsizetype(metadataSize);
}

// Each byte gives seven bits, and a set high bit marks the last byte. After every byte that is not
// last, the next weight is added, so no value has two encodings. For example, 05 81: value 5, then
// shift 128 and value 133, then 1×128 for 261.
quint64 BpsReader::Number() {
    constexpr quint64 Max = std::numeric_limits<quint64>::max();
    quint64 value = 0;
    quint64 shift = 1;
    for (;;) {
        if (Pos >= End)
            ThrowDamaged(QStringLiteral("it ends inside a number, at byte %1").arg(Pos));
        const quint64 part = quint8(Patch[Pos]) & 0x7F;
        const bool last = quint8(Patch[Pos++]) & 0x80;
        // Checks that part × shift still fits before it is added.
        if (part != 0 && shift > (Max - value) / part)
            ThrowDamaged(QStringLiteral("a number overflows, at byte %1").arg(Pos - 1));
        value += part * shift;
        if (last)
            return value;
        // Checks that both the next shift and the weight added with it still fit.
        if (shift > Max >> 7 || value > Max - (shift << 7))
            ThrowDamaged(QStringLiteral("a number overflows, at byte %1").arg(Pos - 1));
        shift <<= 7;
        value += shift;
    }
}

std::optional<BpsAction> BpsReader::Next() {
    if (Output == Head.TargetSize) {
        // Reaching the target's size must use up the actions exactly; any left over counts as
        // damage.
        if (Pos != End)
            ThrowDamaged(QStringLiteral("its actions go on past the end of the target"));
        return std::nullopt;
    }
    if (Pos >= End)
        ThrowDamaged(QStringLiteral("its actions end after %1 of the target's %2 bytes")
                         .arg(Output)
                         .arg(Head.TargetSize));
    const qsizetype at = Pos;
    const quint64 word = Number();
    BpsAction action;
    action.Kind = BpsActionKind(word & 3);
    action.TargetOffset = Output;
    // The low two bits pick the kind and the rest give the length minus one: word 9 gives length
    // 3.
    const quint64 length = (word >> 2) + 1;
    const auto outside = [&](const char* what) {
        ThrowDamaged(QStringLiteral("the %1 at byte %2 reaches outside the %3")
                         .arg(BpsActionName(action.Kind))
                         .arg(at)
                         .arg(QLatin1String(what)));
    };
    // Bounding every length by what is left of the target keeps each write inside the buffer
    // ApplyBps sized.
    if (length > quint64(Head.TargetSize - Output))
        outside("target");
    action.Length = qint64(length);

    // A copy moves its own pointer by a signed distance, the sign in the low bit.
    const auto move = [&](qint64& pointer, qint64 limit, const char* what) {
        const quint64 data = Number();
        const quint64 distance = data >> 1;
        // For example, data 7 moves the pointer back by 3, and data 6 moves it forward by 3.
        if (data & 1) {
            if (distance > quint64(pointer))
                outside(what);
            pointer -= qint64(distance);
        } else {
            if (distance > quint64(limit - pointer))
                outside(what);
            pointer += qint64(distance);
        }
    };
    switch (action.Kind) {
    case BpsActionKind::SourceRead:
        // SourceRead copies the source bytes at the same offset as the target.
        if (Output + action.Length > Head.SourceSize)
            outside("source");
        action.From = Output;
        break;
    case BpsActionKind::TargetRead:
        if (action.Length > End - Pos)
            ThrowDamaged(QStringLiteral("the TargetRead at byte %1 runs past the end of the "
                                        "patch")
                             .arg(at));
        action.Data = Patch.sliced(Pos, qsizetype(action.Length));
        action.From = Output;
        Pos += qsizetype(action.Length);
        break;
    case BpsActionKind::SourceCopy:
        move(SourceRelative, Head.SourceSize, "source");
        if (action.Length > Head.SourceSize - SourceRelative)
            outside("source");
        action.From = SourceRelative;
        // SourceRelative and TargetRelative persist across actions, so each copy's distance is
        // relative to where the last one ended.
        SourceRelative += action.Length;
        break;
    case BpsActionKind::TargetCopy:
        // It may read bytes it writes itself, but only once they are written.
        move(TargetRelative, Output, "target");
        // With From = Output - 1 and length 4, one written byte is repeated four times.
        if (TargetRelative >= Output)
            outside("target");
        action.From = TargetRelative;
        TargetRelative += action.Length;
        break;
    }
    Output += action.Length;
    return action;
}

QByteArray ApplyBps(QByteArrayView source, QByteArrayView patch) {
    BpsReader reader(patch);
    CheckImageSize(source.size(), PatchFault::Source);
    const BpsHeader& head = reader.Header();
    const quint32 sourceCrc = Crc32(source);
    // Both size and CRC32 must match, so a same-sized but different image is refused.
    if (source.size() != head.SourceSize || sourceCrc != head.SourceCrc)
        throw PatchError(PatchFault::Source,
                         QStringLiteral("wrong base image: the patch is for %1 bytes with CRC32 "
                                        "%2, this image has %3 bytes with CRC32 %4")
                             .arg(head.SourceSize)
                             .arg(Crc32Text(head.SourceCrc))
                             .arg(source.size())
                             .arg(Crc32Text(sourceCrc)));
    // Zero-filled to the full size; Next guarantees the actions cover it exactly once, in order.
    QByteArray target(qsizetype(head.TargetSize), '\0');
    while (const std::optional<BpsAction> action = reader.Next()) {
        char* to = target.data() + action->TargetOffset;
        switch (action->Kind) {
        case BpsActionKind::SourceRead:
        case BpsActionKind::SourceCopy:
            std::copy_n(source.data() + action->From, action->Length, to);
            break;
        case BpsActionKind::TargetRead:
            std::copy_n(action->Data.data(), action->Length, to);
            break;
        case BpsActionKind::TargetCopy:
            // Byte by byte: the bytes read may be the ones this action has just written.
            for (qint64 i = 0; i < action->Length; ++i)
                to[i] = target.constData()[action->From + i];
            break;
        }
    }
    // Catches actions that are well-formed but build the wrong bytes.
    const quint32 targetCrc = Crc32(target);
    if (targetCrc != head.TargetCrc)
        ThrowDamaged(QStringLiteral("the result's CRC32 is %1, the patch expects %2")
                         .arg(Crc32Text(targetCrc), Crc32Text(head.TargetCrc)));
    return target;
}

} // namespace corvessa
