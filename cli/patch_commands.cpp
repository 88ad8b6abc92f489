#include "patch_commands.h"

#include "cli_error.h"
#include "patch_error.h"
#include "patch_format.h"
#include "patch_info.h"
#include "patch_text.h"
#include "rom_image.h"
#include "rom_lock.h"
#include "save_file.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace corvessa {

namespace {

// A patch for an image of up to 16 MiB is hardly larger; past this it is no patch of ours.
constexpr qint64 MaxPatchFileSize = 32 * 1024 * 1024;

struct PatchCommandInfo {
    const char* Name;
    const char* Synopsis;
    const char* Summary;
};

constexpr PatchCommandInfo PatchCommands[] = {
    {"create", "patch create ORIGINAL EDITED OUT [--format ips|bps]",
     "writes the patch that turns ORIGINAL into EDITED; the format comes from OUT's extension "
     "(.ips or .bps) or from --format"},
    {"apply", "patch apply ROM PATCH (-o OUT | --in-place)",
     "writes ROM with PATCH applied to OUT, or over ROM itself; a BPS patch is refused on any "
     "other base image than its own"},
    {"info", "patch info PATCH", "the format, the sizes, the checksums and every record"},
};

// Which file a patch error is about, in front of its message.
struct PatchFiles {
    QString Patch;
    QString Source;
    QString Target;
};

template <typename Work> auto Patching(const PatchFiles& files, Work work) {
    try {
        return work();
    } catch (const PatchError& e) {
        const QString& file = e.fault() == PatchFault::Patch    ? files.Patch
                              : e.fault() == PatchFault::Source ? files.Source
                                                                : files.Target;
        throw ChangeError(QStringLiteral("%1: %2").arg(file, e.message()));
    }
}

QByteArray LoadBytes(const QString& fileName) {
    RomImage image;
    image.LoadRomFile(fileName);
    return image.Data();
}

// Reads to the end of the stream, so that a pipe reads as it should, and no further than the cap.
QByteArray ReadPatchFile(const QString& fileName) {
    QFile file(fileName);
    if (fileName.isEmpty() || QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw CoreError(QStringLiteral("Unable to open file \"%1\"").arg(fileName));
    QByteArray bytes;
    for (;;) {
        const QByteArray chunk = file.read(1 << 20);
        bytes += chunk;
        if (chunk.isEmpty() || bytes.size() > MaxPatchFileSize)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        throw CoreError(QStringLiteral("Stream read error"));
    if (bytes.size() > MaxPatchFileSize)
        throw ChangeError(QStringLiteral("%1: more than %2 bytes, too large for a patch")
                              .arg(fileName)
                              .arg(MaxPatchFileSize));
    return bytes;
}

// A patch written over one of its own inputs would lose that file.
void CheckNotAnInput(const QString& output, const QStringList& inputs) {
    const QString target = QFileInfo(output).canonicalFilePath();
    for (const QString& input : inputs) {
        if (!target.isEmpty() && target == QFileInfo(input).canonicalFilePath())
            throw UsageError(QStringLiteral("\"%1\" is \"%2\": the output would replace an input")
                                 .arg(output, input));
    }
}

// "3 bytes differ", and how the size changes.
QString DifferenceText(const QByteArray& a, const QByteArray& b) {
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
    const QByteArray patch = Patching({fileName, originalName, editedName},
                                      [&] { return CreatePatch(format, original, edited); });
    SaveFileAtomically(fileName, patch);
    out << QStringLiteral("Wrote %1 patch \"%2\" (%3): %4\n")
               .arg(PatchFormatName(format), fileName, ByteCount(patch.size()),
                    DifferenceText(original, edited));
}

class PatchCommandLine {
  public:
    explicit PatchCommandLine(const QStringList& arguments) : Arguments(arguments) {
        Parser.addPositionalArgument("patch", "The command.");
        const QString name = arguments.value(2);
        for (const PatchCommandInfo& command : PatchCommands) {
            if (name == QLatin1String(command.Name))
                Command = &command;
        }
        if (Command) {
            const QString summary = QLatin1String(Command->Summary);
            Parser.setApplicationDescription(QStringLiteral("corvessa-cli %1\n%2.")
                                                 .arg(QLatin1String(Command->Synopsis),
                                                      summary.left(1).toUpper() + summary.mid(1)));
        } else {
            QString text = QStringLiteral("IPS and BPS patches, of any two files of up to 16 MiB."
                                          "\n\nCommands:\n");
            for (const PatchCommandInfo& command : PatchCommands)
                text += QStringLiteral("  corvessa-cli %1\n").arg(QLatin1String(command.Synopsis));
            Parser.setApplicationDescription(text);
        }
    }

    void Run(QTextStream& out) {
        const QString name = Command ? QLatin1String(Command->Name) : QString();
        if (name == "create")
            return Create(out);
        if (name == "apply")
            return Apply(out);
        if (name == "info")
            return Info(out);
        Parser.addPositionalArgument("command", "create, apply or info.");
        Parse({}, -1);
        const QString given = Arguments.value(2);
        throw UsageError(given.isEmpty() || given.startsWith(QLatin1Char('-'))
                             ? QStringLiteral("No patch command given: create, apply or info")
                             : QStringLiteral("Unknown patch command \"%1\"").arg(given));
    }

  private:
    void Create(QTextStream& out) {
        const QCommandLineOption format("format", "The format, ips or bps, whatever OUT's name.",
                                        "ips|bps");
        Parser.addOption(format);
        Parse({{"ORIGINAL", "The image as it was."},
               {"EDITED", "The image as it is now."},
               {"OUT", "The patch file to write."}},
              3);
        std::optional<PatchFormat> chosen = PatchFormatForName(File(2));
        if (Parser.isSet(format)) {
            const QString value = Parser.value(format).toLower();
            if (value != "ips" && value != "bps")
                throw UsageError(QStringLiteral("Unknown patch format \"%1\": ips or bps")
                                     .arg(Parser.value(format)));
            chosen = value == "ips" ? PatchFormat::Ips : PatchFormat::Bps;
        }
        if (!chosen)
            throw UsageError(QStringLiteral("Cannot tell the format of \"%1\": name it .ips or "
                                            ".bps, or give --format ips|bps")
                                 .arg(File(2)));
        CheckNotAnInput(File(2), {File(0), File(1)});
        const QByteArray original = LoadBytes(File(0));
        const QByteArray edited = LoadBytes(File(1));
        WritePatch(*chosen, original, File(0), edited, File(1), File(2), out);
    }

    void Apply(QTextStream& out) {
        const QCommandLineOption output(QStringList{"o", "output"},
                                        "Write the patched image to <OUT>.", "OUT");
        const QCommandLineOption inPlace("in-place", "Replace ROM with the patched image.");
        Parser.addOptions({output, inPlace});
        Parse({{"ROM", "The image to patch."}, {"PATCH", "The IPS or BPS patch."}}, 2);
        if (Parser.isSet(output) == Parser.isSet(inPlace))
            throw UsageError(Parser.isSet(output)
                                 ? QStringLiteral("Give -o OUT or --in-place, not both")
                                 : QStringLiteral("Give -o OUT to write a new file, or "
                                                  "--in-place to replace ROM"));
        const QString romFile = File(0);
        const QString target = Parser.isSet(output) ? Parser.value(output) : romFile;
        CheckNotAnInput(target, {File(1)});
        // Over the ROM, as apply does: held from the read to the end of the write, and no write
        // over a file that changed since the read.
        const bool overRom = QFileInfo(target) == QFileInfo(romFile);
        std::optional<RomLock> lock;
        if (overRom)
            lock.emplace(romFile);
        const QByteArray original = LoadBytes(romFile);
        const QByteArray patch = ReadPatchFile(File(1));
        const QByteArray result =
            Patching({File(1), romFile, target}, [&] { return ApplyPatch(original, patch); });
        if (DetectPatchFormat(patch) == PatchFormat::Ips)
            out << "IPS patches carry no checksums: the base image cannot be checked\n";
        if (Parser.isSet(inPlace) && result == original) {
            out << QStringLiteral("No byte changes; \"%1\" was not written\n").arg(romFile);
            return;
        }
        SaveFileAtomically(target, result, overRom ? std::optional(original) : std::nullopt);
        if (Parser.isSet(inPlace))
            out << QStringLiteral("Patched \"%1\": %2\n")
                       .arg(romFile, DifferenceText(original, result));
        else
            out << QStringLiteral("Wrote \"%1\" from \"%2\": %3\n")
                       .arg(target, romFile, DifferenceText(original, result));
    }

    void Info(QTextStream& out) {
        Parse({{"PATCH", "The IPS or BPS patch."}}, 1);
        const QByteArray patch = ReadPatchFile(File(0));
        Patching({File(0), {}, {}}, [&] { PrintPatchInfo(patch, out); });
    }

    // Parses for the command's own arguments; --help and --version end the program here.
    void Parse(const QList<QPair<QString, QString>>& positional, qsizetype count) {
        if (Command)
            Parser.addPositionalArgument(QLatin1String(Command->Name), "The patch command.");
        for (const auto& [name, text] : positional)
            Parser.addPositionalArgument(name, text);
        if (!Parser.parse(Arguments))
            throw UsageError(Parser.errorText());
        if (Parser.isSet(Help))
            Parser.showHelp(0);
        if (Parser.isSet(Version))
            Parser.showVersion();
        if (Command && Parser.positionalArguments().size() != count + 2)
            throw UsageError(QStringLiteral("Wrong number of arguments. Usage: corvessa-cli %1")
                                 .arg(QLatin1String(Command->Synopsis)));
    }

    QString File(int i) const { return Parser.positionalArguments().value(i + 2); }

    QStringList Arguments;
    const PatchCommandInfo* Command = nullptr;
    QCommandLineParser Parser;
    const QCommandLineOption Help = Parser.addHelpOption();
    const QCommandLineOption Version = Parser.addVersionOption();
};

} // namespace

void RunPatchCommand(const QStringList& arguments, QTextStream& out) {
    PatchCommandLine(arguments).Run(out);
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
    CheckNotAnInput(fileName, {originalName, editedName});
    WritePatch(*PatchFormatForName(fileName), original, originalName, edited, editedName, fileName,
               out);
}

} // namespace corvessa
