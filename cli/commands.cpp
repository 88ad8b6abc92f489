#include "commands.h"

#include "apply_changes.h"
#include "byte_text.h"
#include "chances.h"
#include "cli_error.h"
#include "cli_text.h"
#include "diff.h"
#include "dump_json.h"
#include "dump_text.h"
#include "patch_commands.h"
#include "randomize_command.h"
#include "rom_image.h"
#include "rom_lock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace corvessa {

namespace {

struct CommandInfo {
    const char* Name;
    const char* Synopsis;
    const char* Summary;
};

constexpr CommandInfo Commands[] = {
    {"dump", "dump ROM [--json] [--map N]", "every map's tables as text, or as JSON"},
    {"apply", "apply ROM CHANGES.json [--dry-run] [--force]",
     "writes the rates and slots of an edited dump back"},
    {"chances", "chances ROM MAP", "the chance of an encounter and of each species"},
    {"diff", "diff A B", "the maps whose tables differ between two images"},
    {"patch", "patch create ORIGINAL EDITED OUT", "writes an IPS or BPS patch"},
    {"patch", "patch apply ROM PATCH -o OUT", "applies a patch; or --in-place"},
    {"patch", "patch info PATCH", "a patch's sizes, checksums and records"},
    {"randomize", "randomize ROM -o OUT|--in-place --seed N [options]",
     "new wild species and levels, drawn from a seed"},
};

QString GeneralDescription() {
    QString text =
        QString::fromUtf8("Shows, compares and changes the wild-encounter tables of "
                          "Pokémon Red, Green, Blue and Yellow ROM images.\n\nCommands:\n");
    for (const CommandInfo& command : Commands)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(command.Synopsis), -34)
                    .arg(QLatin1String(command.Summary));
    return text + QStringLiteral("\n\"corvessa-cli COMMAND --help\" tells more about one command.");
}

QString Sentence(const char* summary) {
    const QString text = QLatin1String(summary);
    return text.left(1).toUpper() + text.mid(1);
}

const CommandInfo* FindCommand(const QString& name) {
    for (const CommandInfo& command : Commands) {
        if (name == QLatin1String(command.Name))
            return &command;
    }
    return nullptr;
}

// Past this a changes file is no edited dump (one is about 300 KiB), and reading it could
// exhaust memory.
constexpr qint64 MaxChangesLength = 64 * 1024 * 1024;

QByteArray ReadChangesFile(const QString& fileName) {
    QFile file(fileName);
    if (fileName.isEmpty() || QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw CoreError(QStringLiteral("Unable to open file \"%1\"").arg(fileName), fileName,
                        fileName.isEmpty() || QFileInfo(fileName).isDir() ? QString()
                                                                          : file.errorString());
    const QByteArray bytes = file.read(MaxChangesLength + 1);
    if (file.error() != QFileDevice::NoError)
        throw CoreError(QStringLiteral("Stream read error"), fileName, file.errorString());
    if (bytes.size() > MaxChangesLength)
        throw CoreError(QStringLiteral("The changes file is longer than 64 MiB; no dump is"),
                        fileName);
    return bytes;
}

// "-" is standard input, which can be read only once.
RomImage LoadImage(const QString& fileName) {
    RomImage image;
    if (fileName == QLatin1String("-")) {
        QFile input;
        if (!input.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw CoreError(QStringLiteral("Unable to open file \"-\""),
                            QStringLiteral("standard input"), input.errorString());
        image.LoadRomDevice(input, QStringLiteral("standard input"));
    } else {
        image.LoadRomFile(fileName);
    }
    return image;
}

void Apply(const QString& romFile, const QString& changesFile, bool dryRun,
           const QString& patchFile, ApplyOptions options, QTextStream& out) {
    // Held from the read to the end of the write, so that another apply waits and reads anew.
    std::optional<RomLock> lock;
    if (!dryRun && patchFile.isEmpty())
        lock.emplace(romFile);
    const RomImage image = LoadImage(romFile);
    const AppliedChanges applied = ApplyChanges(image, ReadChangesFile(changesFile), options);
    for (const QString& note : applied.Notes)
        out << note << '\n';
    if (!patchFile.isEmpty()) {
        WritePatchFile(image.Data(), romFile, applied.Image.Data(), romFile, patchFile, out);
        out << QStringLiteral("\"%1\" is unchanged\n").arg(romFile);
    } else if (dryRun && applied.Bytes.empty()) {
        out << QStringLiteral("No byte would change\n");
    } else if (dryRun) {
        out << ByteChangesText(applied.Bytes);
    } else if (applied.Bytes.empty()) {
        out << QStringLiteral("No byte changes; \"%1\" was not written\n").arg(romFile);
    } else {
        // Refused if anything else changed the file since the load.
        applied.Image.WriteRomFile(romFile, image.Data());
        out << QStringLiteral("Changed %1 in \"%2\"\n")
                   .arg(ByteCountText(qint64(applied.Bytes.size())), romFile);
    }
}

class CommandLine {
  public:
    explicit CommandLine(const QStringList& arguments)
        : Arguments(arguments), Command(FindCommand(arguments.value(1))) {
        Parser.setApplicationDescription(
            Command ? QStringLiteral("corvessa-cli %1\n%2.")
                          .arg(QLatin1String(Command->Synopsis), Sentence(Command->Summary))
                    : GeneralDescription());
    }

    // The exit status when no error is thrown.
    int Run(QTextStream& out) {
        const QString name = Command ? QLatin1String(Command->Name) : QString();
        if (name == "diff")
            return Diff(out);
        if (name == "patch") {
            RunPatchCommand(Arguments, out);
            return 0;
        }
        if (name == "dump")
            Dump(out);
        else if (name == "apply")
            ApplyCommand(out);
        else if (name == "chances")
            Chances(out);
        else if (name == "randomize")
            RandomizeCommand(out);
        if (!name.isEmpty())
            return 0;
        Parser.addPositionalArgument("command", "dump, apply, chances, diff, patch or randomize.");
        if (!Parse({}, -1, out))
            return 0;
        const QString given = Arguments.value(1);
        throw UsageError(given.isEmpty() || given.startsWith(QLatin1Char('-'))
                             ? QStringLiteral("No command given")
                             : QStringLiteral("Unknown command \"%1\"").arg(given));
    }

  private:
    void Dump(QTextStream& out) {
        const QCommandLineOption json("json", "Print JSON instead of text.");
        const QCommandLineOption map("map", "Only map <N>, 0 to 254.", "N");
        Parser.addOptions({json, map});
        if (!Parse({{"ROM", "The ROM image."}}, 1, out))
            return;
        if (Parser.values(map).size() > 1)
            throw UsageError(QStringLiteral("--map is given more than once"));
        const std::optional<quint8> only =
            Parser.isSet(map) ? std::optional(ParseMapNumber(Parser.value(map))) : std::nullopt;
        const RomImage image = LoadImage(File(0));
        if (Parser.isSet(json))
            out << QString::fromUtf8(DumpJson(image, only).toJson(QJsonDocument::Indented));
        else
            out << DumpText(image, only);
    }

    void ApplyCommand(QTextStream& out) {
        const QCommandLineOption dryRun("dry-run",
                                        "Print each byte that would change and write nothing.");
        const QCommandLineOption patch(
            "patch", "Write the patch of the changes to <OUT> (.ips or .bps) and not ROM.", "OUT");
        const QCommandLineOption force(
            "force", "Apply the changes even to an image of another game, or of a game not "
                     "recognised, or whose pointers and offsets differ from theirs.");
        Parser.addOptions({dryRun, patch, force});
        if (!Parse({{"ROM", "The ROM image to change."},
                    {"CHANGES.json", "The changes: a dump as \"dump --json\" prints it, edited."}},
                   2, out))
            return;
        if (Parser.isSet(patch) && Parser.isSet(dryRun))
            throw UsageError(QStringLiteral("Give --dry-run or --patch, not both"));
        if (Parser.isSet(patch))
            CheckPatchFileName(Parser.value(patch));
        Apply(File(0), File(1), Parser.isSet(dryRun), Parser.value(patch),
              ApplyOptions{Parser.isSet(force)}, out);
    }

    void Chances(QTextStream& out) {
        if (!Parse({{"ROM", "The ROM image."}, {"MAP", "The map number, 0 to 254."}}, 2, out))
            return;
        const quint8 map = ParseMapNumber(File(1));
        out << ChancesText(LoadImage(File(0)), map);
    }

    // As diff(1): 0 when the tables are the same, 1 when they differ, 2 on trouble.
    int Diff(QTextStream& out) {
        UsageStatus = 2;
        if (!Parse({{"A", "The first ROM image."}, {"B", "The second ROM image."}}, 2, out))
            return 0;
        if (File(0) == QLatin1String("-") && File(1) == QLatin1String("-"))
            throw UsageError(QStringLiteral("Standard input (\"-\") can be only one of A and B"),
                             UsageStatus);
        const RomImage a = LoadImage(File(0));
        const ImageDiff diff = DiffImages(a, LoadImage(File(1)));
        out << diff.Text;
        return diff.TablesDiffer ? 1 : 0;
    }

    void RandomizeCommand(QTextStream& out) {
        const RandomizeOptions options(Parser);
        if (!Parse({{"ROM", "The ROM image."}}, 1, out))
            return;
        RunRandomize(Parser, options, File(0), out);
    }

    // Parses for the command's own arguments; false when --help or --version was printed.
    bool Parse(const QList<QPair<QString, QString>>& positional, qsizetype count,
               QTextStream& out) {
        if (Command)
            Parser.addPositionalArgument(QLatin1String(Command->Name), "The command.");
        for (const auto& [name, text] : positional)
            Parser.addPositionalArgument(name, text);
        if (!Parser.parse(Arguments))
            throw UsageError(Parser.errorText(), UsageStatus);
        if (Parser.isSet(Help)) {
            // The parser's usage line names the program by the path it was started with.
            QString help = Parser.helpText();
            const QString usage = QStringLiteral("Usage: ");
            if (help.startsWith(usage + Arguments.value(0)))
                help.replace(usage.size(), Arguments.value(0).size(), ProgramName);
            out << help;
            return false;
        }
        if (Parser.isSet(Version)) {
            out << ProgramName << ' ' << QCoreApplication::applicationVersion() << '\n';
            return false;
        }
        if (Command && Parser.positionalArguments().size() != count + 1)
            throw UsageError(QStringLiteral("Wrong number of arguments. Usage: corvessa-cli %1")
                                 .arg(QLatin1String(Command->Synopsis)),
                             UsageStatus);
        return true;
    }

    QString File(int i) const { return Parser.positionalArguments().value(i + 1); }

    const QString ProgramName = QStringLiteral("corvessa-cli");
    QStringList Arguments;
    const CommandInfo* Command;
    int UsageStatus = 1;
    QCommandLineParser Parser;
    const QCommandLineOption Help = Parser.addHelpOption();
    const QCommandLineOption Version = Parser.addVersionOption();
};

} // namespace

int RunCommandLine(const QStringList& arguments, QTextStream& out) {
    return CommandLine(arguments).Run(out);
}

} // namespace corvessa
