/*
 * Describes an IPS or BPS patch as text. PrintPatchInfo detects the format, throws a Patch fault
 * for anything else, and hands the bytes to PrintIps or PrintBps. These print a header of sizes
 * and checksums, then one line per record or action. Metadata from a BPS header reaches the stream
 * only through MetadataText.
 */
#include "patch_info.h"

#include "bps.h"
#include "cli_text.h"
#include "crc32.h"
#include "ips.h"
#include "patch_error.h"
#include "patch_format.h"
#include "text/byte_text.h"

#include <QString>
#include <algorithm>

namespace corvessa {

namespace {

// Metadata is whatever the patch's author wrote: its control characters are shown as escapes,
// so that a patch cannot send commands to the terminal that shows it.
QString MetadataText(QByteArrayView metadata) {
    QString text;
    for (const QChar c : QString::fromUtf8(metadata)) {
        // A newline becomes a newline plus two spaces, keeping later lines under the indent
        // PrintBps gives the first. A tab is kept; any other control character is escaped, so ESC
        // (0x1B) prints as "\x1B".
        if (c == u'\n')
            text += QStringLiteral("\n  ");
        else if (c.category() == QChar::Other_Control && c != u'\t')
            text += QStringLiteral("\\x%1").arg(
                QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0'));
        else
            text += c;
    }
    return text;
}

// Each listing reads the patch twice: once to check it whole, so that a damaged patch shows no
// half listing, and once to print, so that no list of records is held.
void PrintIps(QByteArrayView patch, QTextStream& out) {
    IpsReader check(patch);
    qint64 count = 0;
    qint64 end = 0;
    while (const std::optional<IpsRecord> record = check.Next()) {
        ++count;
        // end is one past the furthest byte any record writes: a record at 256 of length 16 gives
        // 272, printed below as 271.
        end = std::max<qint64>(end, record->Offset + record->Length);
    }
    out << "Format: IPS, without checksums\n"
        << "Patch: " << ByteCountText(patch.size()) << '\n'
        << "Records: " << count;
    // With no records, end stays 0, and end - 1 would print as -1.
    if (count > 0)
        out << ", writing up to " << OffsetText(end - 1);
    out << '\n';
    // Taken from the checking pass, which has read the whole patch by now.
    if (const std::optional<qint32> size = check.TruncatedSize())
        out << "Cut to: " << ByteCountText(*size) << '\n';
    IpsReader reader(patch);
    while (const std::optional<IpsRecord> record = reader.Next()) {
        out << "  " << OffsetText(record->Offset) << "  " << ByteCountText(record->Length);
        if (record->Run)
            out << " of $" << QString::number(record->Fill, 16).toUpper().rightJustified(2, '0')
                << " (run)";
        out << '\n';
    }
}

void PrintBps(QByteArrayView patch, QTextStream& out) {
    BpsReader check(patch);
    qint64 count = 0;
    while (check.Next())
        ++count;
    // Read after the counting pass, so the header comes from a reader that got through every
    // action.
    const BpsHeader& head = check.Header();
    out << "Format: BPS\n"
        << "Patch: " << ByteCountText(patch.size()) << ", CRC32 " << Crc32Text(head.PatchCrc)
        << '\n'
        << "Source: " << ByteCountText(head.SourceSize) << ", CRC32 " << Crc32Text(head.SourceCrc)
        << '\n'
        << "Target: " << ByteCountText(head.TargetSize) << ", CRC32 " << Crc32Text(head.TargetCrc)
        << '\n';
    if (head.Metadata.isEmpty())
        out << "Metadata: none\n";
    else
        out << "Metadata: " << ByteCountText(head.Metadata.size()) << '\n'
            << "  " << MetadataText(head.Metadata) << '\n';
    out << "Actions: " << count << '\n';
    BpsReader reader(patch);
    while (const std::optional<BpsAction> action = reader.Next()) {
        out << "  " << OffsetText(action->TargetOffset) << "  "
            << BpsActionName(action->Kind).leftJustified(10) << "  "
            << ByteCountText(action->Length);
        // Only the two copy kinds read from an offset; other actions print their length alone.
        if (action->Kind == BpsActionKind::SourceCopy)
            out << " from source " << OffsetText(action->From);
        else if (action->Kind == BpsActionKind::TargetCopy)
            out << " from target " << OffsetText(action->From);
        out << '\n';
    }
}

} // namespace

void PrintPatchInfo(QByteArrayView patch, QTextStream& out) {
    const std::optional<PatchFormat> format = DetectPatchFormat(patch);
    // A Patch fault, so Patching names the patch file in front of this message.
    if (!format)
        throw PatchError(PatchFault::Patch, QStringLiteral("not an IPS or BPS patch"));
    if (*format == PatchFormat::Ips)
        PrintIps(patch, out);
    else
        PrintBps(patch, out);
}

} // namespace corvessa
