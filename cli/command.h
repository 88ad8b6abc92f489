#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>

namespace corvessa {

// A command as the user called it: the parsed options and the command's own arguments.
struct Invocation {
    const QCommandLineParser& Parser;
    QStringList Arguments; // after the command's name: "red.gb", "12"

    QString Argument(qsizetype i) const { return Arguments.value(i); }
};

struct ArgumentHelp {
    QString Name; // "ROM"
    QString Text; // "The ROM image."
};

// One command of corvessa-cli: its name, its options and what it does. Parsing, --help,
// --version and the count of arguments are the command line's; Run gets the rest and gives
// the exit status when nothing is thrown. It throws UsageError, ChangeError or CoreError.
struct Command {
    QString Name;     // as typed: "dump", "patch create"
    QString Synopsis; // "dump ROM [--json] [--map N]"
    QString Summary;  // lower case, without a full stop
    std::vector<ArgumentHelp> Arguments;
    QList<QCommandLineOption> Options;
    std::function<int(const Invocation&, QTextStream&)> Run;
    int UsageStatus = 1; // 2 for diff, as diff(1) has it
    // Shorter forms for the program's own list of commands, where given.
    QString ListedSynopsis = {};
    QString ListedSummary = {};
    int OptionalArguments = 0; // of the last Arguments, how many may be left out
};

// The commands of each area, in the order the program's --help lists them.
std::vector<Command> RomCommands();   // dump, apply, chances, diff
std::vector<Command> PatchCommands(); // patch create, apply, info
Command RandomizeCommand();
Command RenderCommand();

// The first line of "corvessa-cli patch --help", before its commands.
QString PatchCommandsDescription();

// A UsageError when romFile is standard input ("-"), which a command that writes its ROM back
// cannot write to, before anything is read; instead names what to give in its place.
void CheckWritesBack(const QString& romFile, const QString& instead);

} // namespace corvessa
