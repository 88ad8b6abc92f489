/*
 * Maps a command line to one Command and runs it. RunCommandLine lists every command and matches
 * the first one or two words against their names. RunCommand then builds a parser for the match,
 * lets Parsing answer --help and --version, checks the count of positional arguments and passes
 * the rest to Run. When nothing matches, RunWithoutCommand prints the program's or the group's
 * help, or throws a UsageError that says whether the command was missing or unknown.
 */
#include "commands.h"

#include "cli_error.h"
#include "command.h"
#include "rom/rom_file.h"

#include <QCoreApplication>

namespace corvessa {

namespace {

const QString ProgramName = QStringLiteral("corvessa-cli");

QString Sentence(const QString& summary) {
    // "show the tables" becomes "Show the tables."; an empty summary gives only ".".
    return summary.left(1).toUpper() + summary.mid(1) + QLatin1Char('.');
}

// "dump, apply, chances or diff"
QString Choices(const QStringList& names) {
    // No names give an empty string, and one name gives that name alone.
    if (names.size() < 2)
        return names.join(QString());
    // For example, ["dump", "apply", "chances"] gives "dump, apply or chances".
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
           names.last();
}

std::vector<Command> AllCommands() {
    // This order is the order of the program's --help, and RunCommandLine takes the first command
    // whose name matches.
    std::vector<Command> commands = RomCommands();
    for (Command& command : PatchCommands())
        commands.push_back(std::move(command));
    commands.push_back(RandomizeCommand());
    commands.push_back(RenderCommand());
    return commands;
}

// The first words of the commands, once each and in order: "dump", ..., "patch", "randomize".
QStringList FirstWords(const std::vector<Command>& commands, const QString& group) {
    QStringList words;
    for (const Command& command : commands) {
        const QStringList name = command.Name.split(QLatin1Char(' '));
        // Within a group only names that begin with the group's word count, and their second word
        // is the one taken: "patch create" gives "create".
        if (!group.isEmpty() && name.first() != group)
            continue;
        const QString word = name.value(group.isEmpty() ? 0 : 1);
        if (!words.contains(word))
            words << word;
    }
    return words;
}

QString ProgramDescription(const std::vector<Command>& commands) {
    QString text =
        QString::fromUtf8("Shows, compares and changes the wild-encounter tables of "
                          "Pokémon Red, Green, Blue and Yellow ROM images.\n\nCommands:\n");
    for (const Command& command : commands) {
        const QString synopsis =
            command.ListedSynopsis.isEmpty() ? command.Synopsis : command.ListedSynopsis;
        const QString summary =
            command.ListedSummary.isEmpty() ? command.Summary : command.ListedSummary;
        // The -34 width pads the synopsis on the right to 34 characters so the summaries line up;
        // a longer synopsis pushes its summary to the right and is not cut.
        text += QStringLiteral("  %1  %2\n").arg(synopsis, -34).arg(summary);
    }
    return text + QStringLiteral("\n\"corvessa-cli COMMAND --help\" tells more about one command.");
}

// patch is the one group of commands so far.
QString GroupDescription(const std::vector<Command>& commands, const QString& group) {
    // Only names that begin with the group's word and a space are listed, each with its full
    // synopsis after the program's name.
    QString text = PatchCommandsDescription() + QStringLiteral("\n\nCommands:\n");
    for (const Command& command : commands) {
        if (command.Name.startsWith(group + QLatin1Char(' ')))
            text += QStringLiteral("  %1 %2\n").arg(ProgramName, command.Synopsis);
    }
    return text;
}

// The parser of one command, or of the program or a group of commands when they are given
// without one; it prints --help and --version itself.
class Parsing {
  public:
    Parsing(const QStringList& arguments, const QString& description, int usageStatus)
        : Arguments(arguments), UsageStatus(usageStatus) {
        Parser.setApplicationDescription(description);
    }

    QCommandLineParser Parser;

    // False when --help or --version was printed, and nothing else is to be done.
    bool Parse(QTextStream& out) {
        // An unknown option or a missing option value becomes a UsageError with the command's
        // status, so diff exits with 2 for it.
        if (!Parser.parse(Arguments))
            throw UsageError(Parser.errorText(), UsageStatus);
        if (Parser.isSet(Help)) {
            // The parser's usage line names the program by the path it was started with.
            QString help = Parser.helpText();
            const QString usage = QStringLiteral("Usage: ");
            // Arguments.value(0) is the path the program was started with. It is replaced only
            // when the help text begins with exactly "Usage: " and that path.
            if (help.startsWith(usage + Arguments.value(0)))
                help.replace(usage.size(), Arguments.value(0).size(), ProgramName);
            out << help;
            return false;
        }
        if (Parser.isSet(Version)) {
            out << ProgramName << ' ' << QCoreApplication::applicationVersion() << '\n';
            return false;
        }
        return true;
    }

  private:
    QStringList Arguments;
    int UsageStatus;
    // Members are built in the order they are declared, and Parser comes before these two, so both
    // options are added to a parser that already exists; declaring them earlier would use Parser
    // before it is built.
    const QCommandLineOption Help = Parser.addHelpOption();
    const QCommandLineOption Version = Parser.addVersionOption();
};

int RunCommand(const Command& command, const QStringList& arguments, QTextStream& out) {
    Parsing parsing(
        arguments,
        QStringLiteral("%1 %2\n%3").arg(ProgramName, command.Synopsis, Sentence(command.Summary)),
        command.UsageStatus);
    QCommandLineParser& parser = parsing.Parser;
    parser.addOptions(command.Options);
    const QStringList words = command.Name.split(QLatin1Char(' '));
    // The command's own words are registered as positional arguments, so they show in its help and
    // lead positionalArguments(); they are dropped again before Run.
    for (qsizetype i = 0; i < words.size(); ++i)
        parser.addPositionalArgument(words[i],
                                     i == 0 ? QStringLiteral("The command.")
                                            : QStringLiteral("The %1 command.").arg(words.first()));
    for (const ArgumentHelp& argument : command.Arguments)
        parser.addPositionalArgument(argument.Name, argument.Text);
    if (!parsing.Parse(out))
        return 0;
    const QStringList given = parser.positionalArguments();
    // For example, a two-word command with three arguments, one of them optional, accepts 4 or 5
    // positionals, its own two words included.
    const qsizetype most = words.size() + qsizetype(command.Arguments.size());
    if (given.size() > most || given.size() < most - command.OptionalArguments)
        throw UsageError(QStringLiteral("Wrong number of arguments. Usage: %1 %2")
                             .arg(ProgramName, command.Synopsis),
                         command.UsageStatus);
    // The Invocation holds a reference to the parser, which lives only until this call returns.
    return command.Run({parser, given.mid(words.size())}, out);
}

// The program, or a group of commands, called with no command of theirs: --help, --version,
// or bad usage.
int RunWithoutCommand(const std::vector<Command>& commands, const QStringList& arguments,
                      const QString& group, QTextStream& out) {
    // A usage error without a command always exits with 1, as no command's UsageStatus applies.
    Parsing parsing(
        arguments,
        group.isEmpty() ? ProgramDescription(commands) : GroupDescription(commands, group), 1);
    const QStringList choices = FirstWords(commands, group);
    if (!group.isEmpty())
        parsing.Parser.addPositionalArgument(group, QStringLiteral("The command."));
    parsing.Parser.addPositionalArgument(QStringLiteral("command"), Choices(choices) + '.');
    if (!parsing.Parse(out))
        return 0;
    // Index 1 is the word after the program's path; within a group, index 2 is the word after the
    // group's own word.
    const QString given = arguments.value(group.isEmpty() ? 1 : 2);
    // An argument beginning with '-' in the command's place is reported as no command given rather
    // than as an unknown one.
    const bool none = given.isEmpty() || given.startsWith(QLatin1Char('-'));
    // Once Parse returns true this function only throws; it never returns normally.
    if (group.isEmpty())
        throw UsageError(none ? QStringLiteral("No command given")
                              : QStringLiteral("Unknown command \"%1\"").arg(given));
    throw UsageError(none ? QStringLiteral("No %1 command given: %2").arg(group, Choices(choices))
                          : QStringLiteral("Unknown %1 command \"%2\"").arg(group, given));
}

} // namespace

void CheckWritesBack(const QString& romFile, const QString& instead) {
    if (RomFile::IsStandardInput(romFile))
        throw UsageError(
            QStringLiteral("Standard input (\"-\") cannot be written back: give %1").arg(instead));
}

int RunCommandLine(const QStringList& arguments, QTextStream& out) {
    const std::vector<Command> commands = AllCommands();
    const QString first = arguments.value(1);
    // second joins the first two words, so "patch create" matches a two-word name while "dump"
    // matches through first.
    const QString second = first + QLatin1Char(' ') + arguments.value(2);
    bool group = false;
    for (const Command& command : commands) {
        if (command.Name == first || command.Name == second)
            return RunCommand(command, arguments, out);
        // A first word such as "patch", followed by no known second word, marks a group, so that
        // group's help or error is given instead of the program's.
        group = group || command.Name.startsWith(first + QLatin1Char(' '));
    }
    return RunWithoutCommand(commands, arguments, group ? first : QString(), out);
}

} // namespace corvessa
