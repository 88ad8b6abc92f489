/*
 * Defines the dump, apply, chances and diff commands and hands them out through RomCommands. Each
 * handler checks its options, opens the ROM through RomFile with the symbol file its options name,
 * passes the image to the dump, changes, chances or diff code, and writes what comes back to out.
 * Apply alone may write. It reads a bounded changes file, applies it, and then writes a patch,
 * prints the byte changes of a dry run, or saves the ROM under a lock held from load to save.
 */
#include "apply_changes.h"
#include "chances.h"
#include "cli_error.h"
#include "cli_text.h"
#include "command.h"
#include "diff.h"
#include "dump_json.h"
#include "dump_text.h"
#include "located_tables.h"
#include "output_files.h"
#include "patch_commands.h"
#include "rom/file_reading.h"
#include "rom/rom_file.h"
#include "shown_names.h"
#include "text/byte_text.h"

#include <QFile>
#include <optional>

namespace corvessa {

namespace {

// Past this a changes file is no edited dump (one is about 300 KiB), and reading it could
// exhaust memory.
constexpr qint64 MaxChangesLength = 64 * 1024 * 1024;

// Reads one byte past the limit, so a file longer than 64 MiB shows up as more than
// MaxChangesLength bytes without the rest being read; a read error is reported before the length
// is checked.
QByteArray ReadChangesFile(const QString& fileName) {
    QFile file;
    OpenToRead(file, fileName);
    const QByteArray bytes = file.read(MaxChangesLength + 1);
    if (file.error() != QFileDevice::NoError)
        throw CoreError(QStringLiteral("Stream read error"), fileName, file.errorString());
    if (bytes.size() > MaxChangesLength)
        throw CoreError(QStringLiteral("The changes file is longer than 64 MiB; no dump is"),
                        fileName);
    return bytes;
}

// The patch, dry-run and write branches below exclude each other; the patch branch comes first,
// though the apply command never passes both a patch and dryRun.
void Apply(const QString& romFile, const QString& symbolFile, const QString& changesFile,
           bool dryRun, const QString& patchFile, ApplyOptions options, QTextStream& out) {
    // Held from the read to the end of the write, so that another apply waits and reads anew.
    RomFile rom(romFile, !dryRun && patchFile.isEmpty() ? RomFile::Lock::Held : RomFile::Lock::None,
                symbolFile);
    const RomImage& image = WithTables(rom);
    // The set-aside line comes first, before any note or list of changes.
    out << SetAsideLine(image);
    // Notes from applying the changes are printed in every branch, even when no byte changes.
    const AppliedChanges applied = ApplyChanges(image, ReadChangesFile(changesFile), options);
    for (const QString& note : applied.Notes)
        out << note << '\n';
    if (!patchFile.isEmpty()) {
        // The patch is made from the loaded bytes and the changed image, both under the ROM's
        // name, and the ROM file itself is not written.
        WritePatchFile(image.Data(), romFile, applied.Image.Data(), romFile, patchFile, out);
        out << QStringLiteral("\"%1\" is unchanged\n").arg(romFile);
    } else if (dryRun && applied.Bytes.empty()) {
        out << QStringLiteral("No byte would change\n");
    } else if (dryRun) {
        out << ByteChangesText(applied.Bytes);
    } else if (applied.Bytes.empty()) {
        // When no byte changes the save is skipped, so the file is not rewritten.
        out << QStringLiteral("No byte changes; \"%1\" was not written\n").arg(romFile);
    } else {
        // Refused if anything else changed the file since the load.
        const qsizetype changed = applied.Bytes.size();
        rom.Save(applied.Image);
        out << QStringLiteral("Changed %1 in \"%2\"\n")
                   .arg(ByteCountText(qint64(changed)), romFile);
    }
}

Command Dump() {
    const QCommandLineOption json("json", "Print JSON instead of text.");
    const QCommandLineOption map("map", "Only map <N>, 0 to 254.", "N");
    return {"dump",
            "dump ROM [--json] [--map N] [--names WHICH] [--sym FILE]",
            "every map's tables as text, or as JSON",
            {{"ROM", "The ROM image."}},
            {json, map, NamesOption(), SymbolOption()},
            [json, map](const Invocation& call, QTextStream& out) {
                const QCommandLineParser& parser = call.Parser;
                // Giving --map twice is refused, rather than keeping only the last value as
                // QCommandLineParser::value would.
                if (parser.values(map).size() > 1)
                    throw UsageError(QStringLiteral("--map is given more than once"));
                // Without --map the dump covers every map; with it, such as --map 12, only that
                // map.
                const std::optional<quint8> only =
                    parser.isSet(map) ? std::optional(ParseMapNumber(parser.value(map)))
                                      : std::nullopt;
                // Names are chosen before the ROM is opened, so a bad --names is reported as a
                // usage error without reading the image.
                const NameChoice names = NameChoiceOf(call);
                const RomFile rom(call.Argument(0), RomFile::Lock::None, SymbolFileOf(call));
                const RomImage& image = WithTables(rom);
                if (parser.isSet(json))
                    WriteDumpJson(out, image, only, names);
                else
                    out << DumpText(image, only, names);
                return 0;
            }};
}

Command ApplyCommand() {
    const QCommandLineOption dryRun("dry-run",
                                    "Print each byte that would change and write nothing.");
    const QCommandLineOption patch(
        "patch", "Write the patch of the changes to <OUT> (.ips or .bps) and not ROM.", "OUT");
    const QCommandLineOption force(
        "force", "Apply the changes even to an image of another game, or of a game not "
                 "recognised, or whose pointers and offsets differ from theirs.");
    return {"apply",
            "apply ROM CHANGES.json [--dry-run] [--force] [--sym FILE]",
            "writes the rates and slots of an edited dump back",
            {{"ROM", "The ROM image to change."},
             {"CHANGES.json", "The changes: a dump as \"dump --json\" prints it, edited."}},
            {dryRun, patch, force, SymbolOption()},
            [dryRun, patch, force](const Invocation& call, QTextStream& out) {
                const QCommandLineParser& parser = call.Parser;
                if (parser.isSet(patch) && parser.isSet(dryRun))
                    throw UsageError(QStringLiteral("Give --dry-run or --patch, not both"));
                // The patch file name is checked for its kind and against the ROM and changes
                // names before anything is read.
                if (parser.isSet(patch)) {
                    CheckPatchFileName(parser.value(patch));
                    CheckOutputs({call.Argument(0), call.Argument(1)}, {parser.value(patch)});
                }
                // Only a run without --dry-run and --patch writes the ROM back, and only then is
                // CheckWritesBack asked, with the options that avoid a write as its hint.
                const bool writesRom = !parser.isSet(dryRun) && !parser.isSet(patch);
                if (writesRom)
                    CheckWritesBack(call.Argument(0), QStringLiteral("--dry-run or --patch OUT"));
                Apply(call.Argument(0), SymbolFileOf(call), call.Argument(1), parser.isSet(dryRun),
                      parser.value(patch), ApplyOptions{parser.isSet(force)}, out);
                return 0;
            }};
}

Command Chances() {
    return {"chances",
            "chances ROM MAP [--names WHICH] [--sym FILE]",
            "the chance of an encounter and of each species",
            {{"ROM", "The ROM image."}, {"MAP", "The map number, 0 to 254."}},
            {NamesOption(), SymbolOption()},
            [](const Invocation& call, QTextStream& out) {
                const quint8 map = ParseMapNumber(call.Argument(1));
                const NameChoice names = NameChoiceOf(call);
                const RomFile rom(call.Argument(0), RomFile::Lock::None, SymbolFileOf(call));
                const RomImage& image = WithTables(rom);
                out << SetAsideLine(image) << ChancesText(image, map, names);
                return 0;
            }};
}

// As diff(1): 0 when the tables are the same, 1 when they differ, 2 on trouble.
Command Diff() {
    return {
        "diff",
        "diff A B [--names WHICH] [--sym-a FILE] [--sym-b FILE]",
        "the maps whose tables differ between two images",
        {{"A", "The first ROM image."}, {"B", "The second ROM image."}},
        {NamesOption(), SymbolOptionOf(QStringLiteral("a")), SymbolOptionOf(QStringLiteral("b"))},
        [](const Invocation& call, QTextStream& out) {
            // One standard input cannot feed both images; this usage error, like a bad --names
            // below, exits with 2.
            if (RomFile::IsStandardInput(call.Argument(0)) &&
                RomFile::IsStandardInput(call.Argument(1)))
                throw UsageError(
                    QStringLiteral("Standard input (\"-\") can be only one of A and B"), 2);
            const NameChoice names = NameChoiceOf(call, 2);
            const RomFile a(call.Argument(0), RomFile::Lock::None,
                            SymbolFileOf(call, QStringLiteral("a")));
            const RomFile b(call.Argument(1), RomFile::Lock::None,
                            SymbolFileOf(call, QStringLiteral("b")));
            // Each image is opened with its own symbol file option, --sym-a or --sym-b, and
            // DiffImages compares the two.
            const ImageDiff diff = DiffImages(a.Image(), b.Image(), names);
            out << SetAsideLine(a.Image()) << SetAsideLine(b.Image()) << diff.Text;
            // 1 when the tables differ and 0 when they are the same.
            return diff.TablesDiffer ? 1 : 0;
        },
        2};
}

} // namespace

std::vector<Command> RomCommands() {
    return {Dump(), ApplyCommand(), Chances(), Diff()};
}

} // namespace corvessa
