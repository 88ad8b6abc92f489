/*
 * Defines the patch create, apply and info commands, and the patch writing that other commands
 * reuse. Each command reads its files whole and runs the patch work inside Patching, so a
 * PatchError comes out as a ChangeError naming the file at fault. An output is written only after
 * that work has succeeded. Apply writes back over ROM through the RomFile it read, and any other
 * output through SaveFileAtomically. Outputs are checked against inputs with CheckOutputs before
 * either image or patch is read.
 */
#include "patch_commands.h"

#include "cli_error.h"
#include "command.h"
#include "output_files.h"
#include "patch_error.h"
#include "patch_format.h"
#include "patch_info.h"
#include "patch_limits.h"
#include "rom/file_reading.h"
#include "rom/rom_file.h"
#include "rom/save_file.h"
#include "text/byte_text.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace corvessa {

namespace {

// A patch for an image of up to 16 MiB is hardly larger; past this it is no patch of ours.
constexpr qint64 MaxPatchFileSize = 32 * 1024 * 1024;

// Which file a patch error is about, in front of its message.
struct PatchFiles {
    QString Patch;
    QString Source;
    QString Target;
};

// Returns whatever work returns, so one wrapper serves CreatePatch, ApplyPatch and the void
// PrintPatchInfo. A Patch fault names files.Patch, a Source fault files.Source, and any other
// fault files.Target; a "-" name is shown as StandardInputName.
template <typename Work> auto Patching(const PatchFiles& files, Work work) {
    try {
        return work();
    } catch (const PatchError& e) {
        const QString& file = e.fault() == PatchFault::Patch    ? files.Patch
                              : e.fault() == PatchFault::Source ? files.Source
                                                                : files.Target;
        throw ChangeError(QStringLiteral("%1: %2").arg(
            RomFile::IsStandardInput(file) ? StandardInputName : file, e.message()));
    }
}

// Reads to the end of the stream, so that a pipe reads as it should, and no further than the cap.
// "-" is standard input.
QByteArray ReadPatchFile(const QString& given) {
    QFile file;
    const bool standardInput = RomFile::IsStandardInput(given);
    if (standardInput)
        OpenStandardInput(file);
    else
        OpenToRead(file, given);
    const QString fileName = standardInput ? StandardInputName : given;
    QByteArray bytes;
    for (;;) {
        // Reads 1 MiB at a time until a read comes back empty; the cap check stops the loop as
        // soon as the total passes MaxPatchFileSize, so at most one chunk beyond the cap is ever
        // held.
        const QByteArray chunk = file.read(1 << 20);
        bytes += chunk;
        if (chunk.isEmpty() || bytes.size() > MaxPatchFileSize)
            break;
    }
    // Checked before the size, so a failed read is reported as a read error and not as a short or
    // oversized patch.
    if (file.error() != QFileDevice::NoError)
        throw CoreError(QStringLiteral("Stream read error"), fileName, file.errorString());
    // A file of exactly 33554432 bytes passes; one byte more is refused.
    if (bytes.size() > MaxPatchFileSize)
        throw ChangeError(QStringLiteral("%1: more than %2 bytes, too large for a patch")
                              .arg(fileName)
                              .arg(MaxPatchFileSize));
    return bytes;
}

// "3 bytes differ", and how the size changes.
QString DifferenceText(const QByteArray& a, const QByteArray& b) {
    // Bytes are compared only over the shorter length, and the rest shows as the size change. With
    // a of 10 bytes, b of 12, and 3 differing in the first 10, the text is "3 bytes differ and the
    // size goes from 10 to 12 bytes".
    const qsizetype common = std::min(a.size(), b.size());
    qint64 differ = 0;
    for (qsizetype i = 0; i < common; ++i)
        differ += a[i] != b[i];
    QString text = differ == 0   ? QStringLiteral("no byte differs")
                   : differ == 1 ? QStringLiteral("1 byte differs")
                                 : QStringLiteral("%1 bytes differ").arg(differ);
    if (a.size() != b.size())
        text +=
            QStringLiteral(" and the size goes from %1 to %2 bytes").arg(a.size()).arg(b.size());
    return text;
}

void WritePatch(PatchFormat format, const QByteArray& original, const QString& originalName,
                const QByteArray& edited, const QString& editedName, const QString& fileName,
                QTextStream& out) {
    // The braces follow PatchFiles' order, so a Source fault names ORIGINAL and a Target fault
    // names EDITED. The patch is built whole before fileName is touched.
    const QByteArray patch = Patching({fileName, originalName, editedName},
                                      [&] { return CreatePatch(format, original, edited); });
    SaveFileAtomically(fileName, patch);
    out << QStringLiteral("Wrote %1 patch \"%2\" (%3): %4\n")
               .arg(PatchFormatName(format), fileName, ByteCountText(patch.size()),
                    DifferenceText(original, edited));
}

Command Create() {
    const QCommandLineOption format("format", "The format, ips or bps, whatever OUT's name.",
                                    "ips|bps");
    return {
        "patch create",
        "patch create ORIGINAL EDITED OUT [--format ips|bps]",
        "writes the patch that turns ORIGINAL into EDITED; the format comes from OUT's extension "
        "(.ips or .bps) or from --format",
        {{"ORIGINAL", "The image as it was."},
         {"EDITED", "The image as it is now."},
         {"OUT", "The patch file to write."}},
        {format},
        [format](const Invocation& call, QTextStream& out) {
            const QCommandLineParser& parser = call.Parser;
            const QString output = call.Argument(2);
            // The extension gives the default, and a valid --format overrides it, so OUT may be
            // named .ips and still get a BPS patch.
            std::optional<PatchFormat> chosen = PatchFormatForName(output);
            if (parser.isSet(format)) {
                // The value is lowercased first, so "BPS" and "bps" are alike; the error quotes
                // the value as given.
                const QString value = parser.value(format).toLower();
                if (value != "ips" && value != "bps")
                    throw UsageError(QStringLiteral("Unknown patch format \"%1\": ips or bps")
                                         .arg(parser.value(format)));
                chosen = value == "ips" ? PatchFormat::Ips : PatchFormat::Bps;
            }
            if (!chosen)
                throw UsageError(QStringLiteral("Cannot tell the format of \"%1\": name it .ips "
                                                "or .bps, or give --format ips|bps")
                                     .arg(output));
            // Refused because one stream cannot be read as two images.
            if (RomFile::IsStandardInput(call.Argument(0)) &&
                RomFile::IsStandardInput(call.Argument(1)))
                throw UsageError(QStringLiteral(
                    "Standard input (\"-\") can be only one of ORIGINAL and EDITED"));
            // Runs before either image is opened, so a clash is reported without reading anything.
            CheckOutputs({call.Argument(0), call.Argument(1)}, {output});
            const RomFile original(call.Argument(0));
            const RomFile edited(call.Argument(1));
            WritePatch(*chosen, original.BytesOnDisk(), call.Argument(0), edited.BytesOnDisk(),
                       call.Argument(1), output, out);
            return 0;
        }};
}

Command Apply() {
    const QCommandLineOption output(QStringList{"o", "output"}, "Write the patched image to <OUT>.",
                                    "OUT");
    const QCommandLineOption inPlace("in-place", "Replace ROM with the patched image.");
    return {
        "patch apply",
        "patch apply ROM PATCH (-o OUT | --in-place)",
        "writes ROM with PATCH applied to OUT, or over ROM itself; a BPS patch is refused on any "
        "other base image than its own",
        {{"ROM", "The image to patch."}, {"PATCH", "The IPS or BPS patch."}},
        {output, inPlace},
        [output, inPlace](const Invocation& call, QTextStream& out) {
            const QCommandLineParser& parser = call.Parser;
            // Equal answers mean both or neither were given; exactly one is required, and the
            // message says which case it was.
            if (parser.isSet(output) == parser.isSet(inPlace))
                throw UsageError(parser.isSet(output)
                                     ? QStringLiteral("Give -o OUT or --in-place, not both")
                                     : QStringLiteral("Give -o OUT to write a new file, or "
                                                      "--in-place to replace ROM"));
            const QString romFile = call.Argument(0);
            const QString patchFile = call.Argument(1);
            if (RomFile::IsStandardInput(romFile) && RomFile::IsStandardInput(patchFile))
                throw UsageError(
                    QStringLiteral("Standard input (\"-\") can be only one of ROM and PATCH"));
            if (parser.isSet(inPlace))
                CheckWritesBack(romFile, QStringLiteral("-o OUT"));
            const QString target = parser.isSet(output) ? parser.value(output) : romFile;
            // Over the ROM, as apply does: held from the read to the end of the write, and no
            // write over a file that changed since the read.
            const bool overRom =
                !RomFile::IsStandardInput(romFile) && QFileInfo(target) == QFileInfo(romFile);
            // -o naming ROM itself is --in-place; any other way to reach ROM is refused.
            CheckOutputs(overRom ? QStringList{patchFile} : QStringList{romFile, patchFile},
                         {target});
            RomFile rom(romFile, overRom ? RomFile::Lock::Held : RomFile::Lock::None);
            const QByteArray& original = rom.BytesOnDisk();
            // Read after ROM is opened; a patch past MaxPatchFileSize fails here, before any
            // patching.
            const QByteArray patch = ReadPatchFile(patchFile);
            const QByteArray result =
                Patching({patchFile, romFile, target}, [&] { return ApplyPatch(original, patch); });
            // Printed only after a successful apply, because a failed apply throws out of Patching
            // first.
            if (DetectPatchFormat(patch) == PatchFormat::Ips)
                out << "IPS patches carry no checksums: the base image cannot be checked\n";
            // Only --in-place skips an unchanged result; -o always writes OUT, even when it equals
            // ROM byte for byte.
            if (parser.isSet(inPlace) && result == original) {
                out << QStringLiteral("No byte changes; \"%1\" was not written\n").arg(romFile);
                return 0;
            }
            const QString difference = DifferenceText(original, result);
            // Over ROM, the result goes through the RomFile that read it, wrapped in a RomImage;
            // any other target is written by name.
            if (overRom) {
                RomImage patched;
                patched.SetData(result);
                rom.Save(patched);
            } else {
                SaveFileAtomically(target, result);
            }
            if (parser.isSet(inPlace))
                out << QStringLiteral("Patched \"%1\": %2\n").arg(romFile, difference);
            else
                out << QStringLiteral("Wrote \"%1\" from \"%2\": %3\n")
                           .arg(target, romFile, difference);
            return 0;
        }};
}

Command Info() {
    return {"patch info",
            "patch info PATCH",
            "the format, the sizes, the checksums and every record",
            {{"PATCH", "The IPS or BPS patch."}},
            {},
            [](const Invocation& call, QTextStream& out) {
                const QByteArray patch = ReadPatchFile(call.Argument(0));
                // Info reads no images, so only the patch name is given and Source and Target stay
                // empty.
                Patching({call.Argument(0), {}, {}}, [&] { PrintPatchInfo(patch, out); });
                return 0;
            }};
}

} // namespace

std::vector<Command> PatchCommands() {
    // The indices below follow this order: 0 is create, 1 is apply and 2 is info.
    std::vector<Command> commands{Create(), Apply(), Info()};
    commands[0].ListedSummary = QStringLiteral("writes an IPS or BPS patch");
    // The short listing shows only the -o form of apply; the full synopsis names --in-place too.
    commands[1].ListedSynopsis = QStringLiteral("patch apply ROM PATCH -o OUT");
    commands[1].ListedSummary = QStringLiteral("applies a patch; or --in-place");
    commands[2].ListedSummary = QStringLiteral("a patch's sizes, checksums and records");
    return commands;
}

QString PatchCommandsDescription() {
    return QStringLiteral("IPS and BPS patches, of any two files of up to 16 MiB.");
}

void CheckPatchFileName(const QString& fileName) {
    if (!PatchFormatForName(fileName))
        throw UsageError(
            QStringLiteral("Cannot tell the format of \"%1\": name it .ips or .bps").arg(fileName));
}

void WritePatchFile(const QByteArray& original, const QString& originalName,
                    const QByteArray& edited, const QString& editedName, const QString& fileName,
                    QTextStream& out) {
    CheckPatchFileName(fileName);
    // CheckPatchFileName throws for any name without a format, so the optional always holds one
    // here.
    WritePatch(*PatchFormatForName(fileName), original, originalName, edited, editedName, fileName,
               out);
}

} // namespace corvessa
