/*
 * Runs the command-line randomizer as a separate process in a fresh temporary folder on a fixture
 * ROM. Each test checks the exit status, the standard error and output, and exactly which files
 * exist afterwards. In these cases usage and impossible-settings errors exit with 1 and write
 * nothing, while output failures exit with 2 and leave neither ROM nor output changed. The man
 * page's "Randomizing" examples are run through bash and matched with a "..." wildcard matcher.
 * Recorded SHA-1 hashes pin the bytes that first-rules settings strings produce.
 */
#include "cartridge_fixture.h"
#include "cli_run.h"
#include "doc_examples.h"
#include "lines_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace cartridge_fixture;
using namespace cli_run;

namespace {

// The man page's example block under the heading: each "$ " command with the lines it prints.
using doc_examples::Example;

// Returns the examples of the first man page block under heading that has any. When the page does
// not parse cleanly (bad is not empty), it returns none. It also returns none without
// CORVESSA_CLI_MAN or when the page cannot be read, and the caller's size check then fails.
std::vector<Example> ManPageExamples(const QString& heading) {
#ifdef CORVESSA_CLI_MAN
    QFile file(QStringLiteral(CORVESSA_CLI_MAN));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList bad;
    for (const doc_examples::Block& block :
         doc_examples::ManPageBlocks(QString::fromUtf8(file.readAll()), bad)) {
        if (block.Heading == heading && !block.Examples.empty())
            return bad.isEmpty() ? block.Examples : std::vector<Example>();
    }
#endif
    // Keeps heading used when the macro is not defined and the block above drops out.
    Q_UNUSED(heading);
    return {};
}

// A line of "..." stands for any lines, and "..." inside a line for any text.
bool Matches(const QStringList& expected, const QStringList& actual) {
    if (expected.isEmpty())
        return actual.isEmpty();
    if (expected.front().trimmed() == QStringLiteral("...")) {
        // skip runs up to size inclusive, so "..." can also stand for no lines at all at the end.
        for (qsizetype skip = 0; skip <= actual.size(); ++skip) {
            if (Matches(expected.mid(1), actual.mid(skip)))
                return true;
        }
        return false;
    }
    if (actual.isEmpty())
        return false;
    // escape turns each '.' into "\\.", so three dots appear as the six-character sequence
    // replaced here.
    const QString pattern = QRegularExpression::escape(expected.front())
                                .replace(QStringLiteral("\\.\\.\\."), QStringLiteral(".*"));
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"))
               .match(actual.front())
               .hasMatch() &&
           Matches(expected.mid(1), actual.mid(1));
}

} // namespace

class TestRandomizeCli : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void manPageExamplesPrintWhatThePageSays();
    void usageErrorsWriteNothing_data();
    void usageErrorsWriteNothing();
    void impossibleSettingsWriteNothing_data();
    void impossibleSettingsWriteNothing();
    void writesOnlyWhereAsked();
    void unwritableOutputKeepsTheRom();
    void failedOutputLeavesNoImage_data();
    void failedOutputLeavesNoImage();
    void dryRunWritesTheLog();
    void missingnoStaysAndItsBanChangesNothing_data();
    void missingnoStaysAndItsBanChangesNothing();
    void bannedSpeciesInTablesNotDrawnAreNamed_data();
    void bannedSpeciesInTablesNotDrawnAreNamed();
    void evolutionOptionsNeedTheTable_data();
    void evolutionOptionsNeedTheTable();
    void evolutionRunsTellWhatTheyLeftOut();
    void firstRulesKeepTheirBytes_data();
    void firstRulesKeepTheirBytes();

  private:
    // Resolves a name inside the current test's temporary folder.
    QString Path(const QString& name) const { return Dir->filePath(name); }
    // Replaced in init before every test, so each test starts in an empty folder. The previous
    // folder is removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> Dir;
    // The fixture ROM's original bytes, against which every test checks that red.gb was left
    // untouched.
    QByteArray Rom;
};

void TestRandomizeCli::init() {
    Dir = std::make_unique<QTemporaryDir>();
    Rom = MakeCartridge('R').Rom.Data();
    // Each test starts with red.gb as the only file, which the folder listings below rely on.
    QVERIFY(WriteFileBytes(Path("red.gb"), Rom));
}

void TestRandomizeCli::manPageExamplesPrintWhatThePageSays() {
#ifndef CORVESSA_CLI_MAN
    // The man page is only built where CORVESSA_CLI_MAN is defined, so the test skips elsewhere.
    QSKIP("The man pages are built on Linux alone");
#endif
    const std::vector<Example> examples = ManPageExamples(QStringLiteral("Randomizing"));
    // The Randomizing block must yield at least three examples, so an unparsed or empty page fails
    // here.
    QVERIFY(examples.size() >= 3);
    // The page names the program as installed, on the PATH.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Puts the built program's folder first on PATH, with the ':' separator, so the page's
    // commands run this build.
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(CORVESSA_CLI)).path() +
                                                   QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    for (const Example& example : examples) {
        const QString& command = example.Command;
        QProcess shell;
        shell.setWorkingDirectory(Dir->path());
        shell.setProcessEnvironment(environment);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        // All examples run in the same folder, so files an earlier command writes are there for
        // later ones.
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
        QVERIFY(shell.waitForFinished(60000));
        QStringList actual = QString::fromUtf8(shell.readAll()).split('\n');
        // Output ending in a newline splits into a final empty string, which is dropped before
        // matching.
        if (actual.last().isEmpty())
            actual.removeLast();
        QVERIFY2(Matches(example.Output, actual),
                 qPrintable(example.Command + "\nprinted:\n" + actual.join('\n')));
    }
}

void TestRandomizeCli::usageErrorsWriteNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Every row starts from this command and adds its options.
    const QStringList base{"randomize", "red.gb"};
    QTest::newRow("no output") << base + QStringList{"--seed", "1"}
                               << "Give -o OUT for the result, or --in-place to write it over ROM";
    QTest::newRow("both outputs") << base + QStringList{"-o", "out.gb", "--in-place", "--seed", "1"}
                                  << "Give either -o OUT or --in-place, not both";
    QTest::newRow("no seed") << base + QStringList{"-o", "out.gb"}
                             << "Give --seed N: the same seed and settings give the same result";
    // The seed must fit an unsigned 64-bit number, so a sign or 2^64 are both refused with the
    // full range in the message.
    QTest::newRow("negative seed") << base + QStringList{"-o", "out.gb", "--seed", "-1"}
                                   << "Seed \"-1\" is not a number from 0 to 18446744073709551615";
    QTest::newRow("seed past 64 bits")
        << base + QStringList{"-o", "out.gb", "--seed", "18446744073709551616"}
        << "Seed \"18446744073709551616\" is not a number from 0 to 18446744073709551615";
    // A --settings string already fixes every option, so adding any single option is a usage
    // error.
    QTest::newRow("settings and an option")
        << base +
               QStringList{"-o", "out.gb", "--seed", "1", "--settings", "v1,area", "--levels", "5"}
        << "--settings holds the mode and the options already; --levels cannot go with it";
    QTest::newRow("global with catch-em-all")
        << base + QStringList{"-o", "out.gb", "--seed", "1", "--mode", "global", "--catch-em-all"}
        << "--catch-em-all cannot go with --mode global: fewer species appear in the wild than "
           "exist, and global maps them one to one";
    QTest::newRow("unknown species")
        << base + QStringList{"-o", "out.gb", "--seed", "1", "--ban", "Pikachu,Agumon"}
        << "Unknown species \"Agumon\"";
    // The item level is only accepted with --evolve-by-level, since it changes nothing without it.
    QTest::newRow("item level without evolving by level")
        << base + QStringList{"-o", "out.gb", "--seed", "1", "--item-evolution-level", "20"}
        << "--item-evolution-level goes with --evolve-by-level alone: without it no species "
           "moves along its line";
    QTest::newRow("item level 0") << base + QStringList{"-o",
                                                        "out.gb",
                                                        "--seed",
                                                        "1",
                                                        "--evolve-by-level",
                                                        "--item-evolution-level",
                                                        "0"}
                                  << "Stone and trade level \"0\" is not from 1 to 100";
    QTest::newRow("settings and an evolution option")
        << base +
               QStringList{"-o", "out.gb", "--seed", "1", "--settings", "v2,area", "--same-stage"}
        << "--settings holds the mode and the options already; --same-stage cannot go with it";
    QTest::newRow("levels past 100")
        << base + QStringList{"-o", "out.gb", "--seed", "1", "--levels", "101"}
        << "Level change \"101\" is not from 0 to 100";
}

void TestRandomizeCli::usageErrorsWriteNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Result result = RunCli(arguments, Dir->path());
    QCOMPARE(result.Status, 1);
    // Only the first line of standard error is compared, since usage errors may print more after
    // it.
    QCOMPARE(result.Err.split('\n').first(), message);
    // Nothing goes to standard output, and neither out.gb nor a changed red.gb is left behind.
    QCOMPARE(result.Out, QString());
    QVERIFY(!QFile::exists(Path("out.gb")));
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
}

void TestRandomizeCli::impossibleSettingsWriteNothing_data() {
    QTest::addColumn<QStringList>("output");
    QTest::newRow("-o") << QStringList{"-o", "out.gb"};
    QTest::newRow("--in-place") << QStringList{"--in-place"};
}

void TestRandomizeCli::impossibleSettingsWriteNothing() {
    QFETCH(QStringList, output);
    const Result result = RunCli(QStringList{"randomize", "red.gb", "--seed", "5", "--catch-em-all",
                                             "--log", "spoiler.log"} +
                                     output,
                                 Dir->path());
    QCOMPARE(result.Status, 1);
    // The settings parse, but the plain cartridge has only 27 reachable places for 151 species.
    // The run stops before writing and adds "Nothing was written." to the error.
    QCOMPARE(result.Err, "--catch-em-all needs a place for each of the 151 allowed species, but "
                         "the reachable tables have only 27 (in area mode, one for each different "
                         "species of a table)\nNothing was written.\n");
    QVERIFY(!QFile::exists(Path("out.gb")));
    QVERIFY(!QFile::exists(Path("spoiler.log")));
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
    // Neither the -o image, the log nor any other file appears, for both output forms.
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{"red.gb"});
}

void TestRandomizeCli::writesOnlyWhereAsked() {
    // Shared options for the dry run, the -o run and the in-place run, so their results can be
    // compared.
    const QStringList options{"--seed", "99", "--mode", "slots", "--levels", "25", "--ban", "Mew"};
    const Result dry = RunCli(
        QStringList{"randomize", "red.gb", "--dry-run", "--log", "-"} + options, Dir->path());
    QCOMPARE(dry.Status, 0);
    // With --log - the dry run prints the log after its report on standard output.
    QVERIFY2(dry.Out.contains("Randomized 9 tables: "), qPrintable(dry.Out));
    QVERIFY(dry.Out.contains("would change; nothing was written\n"));
    QVERIFY(dry.Out.contains("\nCorvessa "));
    // A dry run with the log on standard output creates no files.
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{"red.gb"});

    const Result out =
        RunCli(QStringList{"randomize", "red.gb", "-o", "out.gb", "--log", "out.log"} + options,
               Dir->path());
    QCOMPARE(out.Status, 0);
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
    const QByteArray randomized = ReadFileBytes(Path("out.gb"));
    QVERIFY(randomized != Rom);
    QCOMPARE(randomized.size(), Rom.size());
    // The second line of the report is the settings string the run used.
    const QString settings = out.Out.split('\n')[1];
    // The options come back in one canonical form: v1 rules, the default tables listed, and Mew's
    // name turned into its number 151.
    QCOMPARE(settings, "Settings: v1,slots,levels=25,tables=land+water+rods,ban=151");
    QVERIFY(ReadFileBytes(Path("out.log")).startsWith("Corvessa "));
    // The log file holds the same text the dry run printed.
    QVERIFY(dry.Out.contains(QString::fromUtf8(ReadFileBytes(Path("out.log")))));

    // mid(10) drops the "Settings: " prefix, so the in-place run gets exactly the recorded string.
    const Result inPlace = RunCli(
        {"randomize", "red.gb", "--in-place", "--seed", "99", "--settings", settings.mid(10)},
        Dir->path());
    QCOMPARE(inPlace.Status, 0);
    // The same seed and settings in place give the same bytes as the -o run.
    QCOMPARE(ReadFileBytes(Path("red.gb")), randomized);
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files),
             QStringList({"out.gb", "out.log", "red.gb"}));
}

void TestRandomizeCli::unwritableOutputKeepsTheRom() {
    const Result result =
        RunCli({"randomize", "red.gb", "--seed", "1", "-o", "missing/out.gb"}, Dir->path());
    // A folder that does not exist makes the write fail with status 2, and the error names the
    // path.
    QCOMPARE(result.Status, 2);
    QVERIFY2(result.Err.contains("missing/out.gb"), qPrintable(result.Err));
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
    // Dirs are listed too, so a folder made for the output would also fail the test.
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{"red.gb"});

    // A 256 KiB file of 'T' bytes holds no encounter tables the program can find.
    QVERIFY(WriteFileBytes(Path("tetris.gb"), QByteArray(0x40000, 'T')));
    const Result unknown =
        RunCli({"randomize", "tetris.gb", "--seed", "1", "--in-place"}, Dir->path());
    // An image with no tables found counts as a status 1 error, and --in-place leaves the file as
    // it was.
    QCOMPARE(unknown.Status, 1);
    QCOMPARE(unknown.Err, "tetris.gb: Corvessa finds no wild encounter tables in this image: no "
                          "symbol file names them, its code reads none that holds, and its "
                          "header and tables match no release\n");
    QCOMPARE(ReadFileBytes(Path("tetris.gb")), QByteArray(0x40000, 'T'));
}

// The log and standard output go first: when one of them fails, OUT is not written, nor ROM.
void TestRandomizeCli::failedOutputLeavesNoImage_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // Writes to /dev/full fail with "No space left on device", so standard output cannot be
    // written.
    const QString full = "standard output: Stream write error (No space left on device)\n";
    QTest::newRow("--log - to a full disk")
        << "CLI randomize red.gb -o out.gb --seed 1 --log - > /dev/full" << full;
    // The run's report alone, without --log -, also goes to standard output and must fail the same
    // way.
    QTest::newRow("a report to a full disk")
        << "CLI randomize red.gb -o out.gb --seed 1 > /dev/full" << full;
    QTest::newRow("--in-place, --log - to a full disk")
        << "CLI randomize red.gb --in-place --seed 1 --log - > /dev/full" << full;
    // A log whose folder is missing fails before the image is written.
    QTest::newRow("a log in a missing folder")
        << "CLI randomize red.gb -o out.gb --seed 1 --log missing/out.log"
        << "Unable to create file \"missing/out.log\"";
}

void TestRandomizeCli::failedOutputLeavesNoImage() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    // Shell runs the command through a shell, so the /dev/full redirection applies.
    const Result run = Shell(command, Dir->path());
    QCOMPARE(run.Status, 2);
    QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
    // Hidden entries are listed too, so a leftover temporary file from a failed write is caught.
    QCOMPARE(QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"red.gb"});
}

// The log is a report: a dry run writes it, and the same log as a run that writes the image.
void TestRandomizeCli::dryRunWritesTheLog() {
    const Result dry = RunCli(
        {"randomize", "red.gb", "--dry-run", "--seed", "5", "--log", "dry.log"}, Dir->path());
    // The dry run succeeds silently on standard error.
    QCOMPARE(dry.Err, QString());
    QCOMPARE(dry.Status, 0);
    // The dry run's report ends by naming the one file it wrote.
    QVERIFY2(dry.Out.endsWith("would change; only the log was written, to \"dry.log\"\n"),
             qPrintable(dry.Out));
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList({"dry.log", "red.gb"}));
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
    const Result run = RunCli(
        {"randomize", "red.gb", "-o", "out.gb", "--seed", "5", "--log", "out.log"}, Dir->path());
    QCOMPARE(run.Status, 0);
    QVERIFY(ReadFileBytes(Path("dry.log")).startsWith("Corvessa "));
    // The dry run's log is byte for byte the log of the run that writes the image.
    QCOMPARE(ReadFileBytes(Path("dry.log")), ReadFileBytes(Path("out.log")));
}

void TestRandomizeCli::missingnoStaysAndItsBanChangesNothing_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("slots") << "slots";
    QTest::newRow("area") << "area";
    QTest::newRow("global") << "global";
}

// Code 0 is no species, the glitch Missingno: a slot of it stays, no slot draws it, and a ban
// of it, by name or as 0, is taken and changes neither the bytes nor the settings.
void TestRandomizeCli::missingnoStaysAndItsBanChangesNothing() {
    QFETCH(QString, mode);
    const Cartridge cart = MakeCartridge('R');
    const qint32 route1 = cart.OffsetOf(12);
    // The offset + 1 skips the table's first byte, 2 * 2 reaches slot 2, and + 1 its species byte.
    // The log names this slot "slot 3".
    const qint32 missingnoAt = route1 + 1 + 2 * 2 + 1;
    QByteArray rom = cart.Rom.Data();
    rom[missingnoAt] = '\0';
    QVERIFY(WriteFileBytes(Path("red.gb"), rom));
    const QStringList run{"randomize", "red.gb", "--seed", "3", "--mode", mode, "--log", "-"};
    const Result plain = RunCli(run + QStringList{"-o", "plain.gb"}, Dir->path());
    QCOMPARE(plain.Status, 0);
    // The code-0 slot keeps both its level and its code in the log.
    QVERIFY2(plain.Out.contains("  slot 3: level 3 code 0 -> level 3 code 0\n"),
             qPrintable(plain.Out));
    const QByteArray drawn = ReadFileBytes(Path("plain.gb"));
    QCOMPARE(drawn[missingnoAt], '\0');
    for (const auto& [map, offset] : cart.Offsets) {
        for (int slot = 0; slot < 10; ++slot) {
            // Each slot's species byte sits at offset + 2 + 2 * slot.
            const qint32 at = offset + 2 + 2 * slot;
            // Outside the Missingno slot, every slot of a present table must have drawn a real
            // species.
            if (at != missingnoAt && rom[offset] != 0)
                QVERIFY2(drawn[at] != '\0',
                         qPrintable(QString("map %1 slot %2").arg(map).arg(slot)));
        }
    }
    // The name is accepted in any case, alone or together with the code 0.
    for (const QString& ban : QStringList{"missingno", "MISSINGNO,0"}) {
        const Result banned =
            RunCli(run + QStringList{"-o", "banned.gb", "--ban", ban}, Dir->path());
        QCOMPARE(banned.Status, 0);
        QCOMPARE(banned.Err, QString());
        // With only the output file name swapped, the report and log are identical. The ban leaves
        // the settings string unchanged.
        QCOMPARE(QString(banned.Out).replace("banned.gb", "plain.gb"), plain.Out);
        QCOMPARE(ReadFileBytes(Path("banned.gb")), drawn);
    }
}

void TestRandomizeCli::bannedSpeciesInTablesNotDrawnAreNamed_data() {
    QTest::addColumn<QString>("tables");
    QTest::addColumn<QStringList>("notes");
    // Tentacool: 5 slots of Route 10's water, 8 of the water Route 19 and 20 share, 1 of the
    // Super Rod list of seven maps; Staryu: 1 of that list; Pikachu: 2 of Viridian Forest's
    // land and the 10 of the Bad Map's.
    QTest::newRow("land") << "land"
                          << QStringList{"Tentacool stays in 13 water and 1 Super Rod slots",
                                         "Staryu stays in 1 Super Rod slot"};
    QTest::newRow("land and rods")
        << "land,rods" << QStringList{"Tentacool stays in 13 water slots"};
    QTest::newRow("water") << "water"
                           << QStringList{"Pikachu stays in 12 land slots",
                                          "Tentacool stays in 1 Super Rod slot",
                                          "Staryu stays in 1 Super Rod slot"};
    QTest::newRow("all") << "land,water,rods" << QStringList();
}

// A ban applies to the tables drawn; each banned species that stays in a table left undrawn is
// named, with its slots by kind of table.
void TestRandomizeCli::bannedSpeciesInTablesNotDrawnAreNamed() {
    QFETCH(QString, tables);
    QFETCH(QStringList, notes);
    // The second argument of MakeCartridge changes the fixture cartridge, and the counts above
    // apply to this one.
    const QByteArray rom = MakeCartridge('R', true).Rom.Data();
    QVERIFY(WriteFileBytes(Path("red.gb"), rom));
    const Result result = RunCli({"randomize", "red.gb", "--seed", "4", "--tables", tables, "--ban",
                                  "Staryu,Pikachu,Tentacool", "-o", "out.gb"},
                                 Dir->path());
    QCOMPARE(result.Status, 0);
    QStringList lines = result.Out.split('\n');
    // The notes come right after the first two report lines, in the row's order, and "Randomized "
    // follows them.
    QCOMPARE(lines.mid(2, notes.size()), notes);
    QVERIFY2(lines.value(2 + notes.size()).startsWith("Randomized "), qPrintable(result.Out));
    // Banned species left in undrawn tables do not stop the run from writing.
    QVERIFY(ReadFileBytes(Path("out.gb")) != rom);
}

void TestRandomizeCli::evolutionOptionsNeedTheTable_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    // Only the start of the message is fixed, and the reason after it is not compared.
    const QString message = "Corvessa finds no evolution table in this image, which evolving by "
                            "level and same-stage draws need: ";
    QTest::newRow("--evolve-by-level") << QStringList{"--evolve-by-level"} << message;
    QTest::newRow("--same-stage, from settings")
        << QStringList{"--settings", "v2,slots,same-stage"} << message;
}

// An image without an evolution table refuses the options that follow it, as any settings
// the image cannot meet, and nothing is written.
void TestRandomizeCli::evolutionOptionsNeedTheTable() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    // Both the image and the log are asked for, and neither may appear.
    const Result result =
        RunCli(QStringList{"randomize", "red.gb", "--seed", "5", "-o", "out.gb", "--log", "x.log"} +
                   options,
               Dir->path());
    QCOMPARE(result.Status, 1);
    QVERIFY2(result.Err.startsWith(message), qPrintable(result.Err));
    QVERIFY(result.Err.endsWith("\nNothing was written.\n"));
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{"red.gb"});
    QCOMPARE(ReadFileBytes(Path("red.gb")), Rom);
}

// The settings carry the new options under the second rules, the run names each species that
// --catch-em-all leaves out, and the same string repeats the bytes.
void TestRandomizeCli::evolutionRunsTellWhatTheyLeftOut() {
    // Route 3's slot at level 150 brought to 50, the highest land level then.
    const Cartridge cart = MakeCartridge('R');
    // Without the evolution lines, the fixture would refuse --evolve-by-level here.
    QByteArray rom = lines_fixture::WithLines(cart.Rom.Data());
    rom[cart.OffsetOf(14) + 1 + 2 * 9] = char(50);
    QVERIFY(WriteFileBytes(Path("red.gb"), rom));
    QStringList banned;
    // Allows only Bulbasaur, Ivysaur, Pidgey, Pidgeotto and the Dratini line. Mewtwo and Mew, kept
    // by the number test, are then banned by name.
    for (int dex = 1; dex <= 151; ++dex) {
        if (dex != 1 && dex != 2 && dex != 16 && dex != 17 && dex < 147)
            banned << QString::number(dex);
    }
    banned << "Mewtwo"
           << "Mew";
    const Result result =
        RunCli({"randomize", "red.gb", "--seed", "6", "--mode", "slots", "--catch-em-all",
                "--evolve-by-level", "--item-evolution-level", "25", "--tables", "land", "--ban",
                banned.join(','), "--log", "out.log", "-o", "out.gb"},
               Dir->path());
    QCOMPARE(result.Err, QString());
    QCOMPARE(result.Status, 0);
    const QStringList lines = result.Out.split('\n');
    // The new options bring the v2 rules. The option order is checked up to the start of the ban
    // list.
    QVERIFY2(lines[1].startsWith("Settings: v2,slots,catch-em-all,evolve-by-level,"
                                 "item-evolution-level=25,tables=land,ban=3+4+"),
             qPrintable(lines[1]));
    // Pidgey becomes Pidgeotto at 18 and Pidgeot, which is banned, follows at 36, so Pidgeotto
    // stands only from 18 to 35. Dragonite needs 55, above the new top of 50.
    const QStringList left{"Pidgeotto: stands only from level 18 to 35, and no wild slot has such "
                           "a level",
                           "Dragonite: needs level 55, the highest wild level is 50"};
    for (const QString& line : left) {
        // The report prefixes each left-out species with "--catch-em-all leaves out ". The log
        // lists them indented by two spaces.
        QVERIFY2(lines.contains("--catch-em-all leaves out " + line), qPrintable(result.Out));
        QVERIFY(ReadFileBytes(Path("out.log")).contains(("\n  " + line + "\n").toUtf8()));
    }
    const QByteArray first = ReadFileBytes(Path("out.gb"));
    QVERIFY(first != rom);
    const Result again = RunCli(
        {"randomize", "red.gb", "--seed", "6", "--settings", lines[1].mid(10), "-o", "again.gb"},
        Dir->path());
    QCOMPARE(again.Status, 0);
    QCOMPARE(ReadFileBytes(Path("again.gb")), first);
}

void TestRandomizeCli::firstRulesKeepTheirBytes_data() {
    // Bans dex 46 to 151, leaving the first 45 species.
    QStringList allButFirst45;
    for (int dex = 46; dex <= 151; ++dex)
        allButFirst45 << QString::number(dex);
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("settings");
    // Each hash is the lowercase hex SHA-1 of the whole output image.
    QTest::addColumn<QByteArray>("sha1");
    // Recorded from the runs of the first rules' release, on an image that holds an evolution
    // table: these strings must give these bytes for good.
    QTest::newRow("area") << "42"
                          << "v1,area,tables=land+water+rods"
                          << QByteArray("f6bc4027940be6c454de5f64a428649d504b7874");
    QTest::newRow("slots, strength, levels")
        << "99"
        << "v1,slots,similar-strength,levels=25,tables=land+water+rods,ban=151"
        << QByteArray("620688ef5d81f93bb2eb3fb2253ff1215439e298");
    QTest::newRow("global, no legendaries")
        << "7"
        << "v1,global,no-legendaries,tables=land+water"
        << QByteArray("09026fcf542044a0458819b16e3a861c969b69a5");
    // The largest seed that fits in 64 bits, to cover the top of the seed range.
    QTest::newRow("slots, types, catch 'em all, levels")
        << "18446744073709551615"
        << "v1,slots,type-themes,catch-em-all,levels=20,tables=land+water,ban=" +
               allButFirst45.join('+')
        << QByteArray("c8ed2388011c4c3145a4ba2d6ff649f4347497de");
}

// The settings string's version names the drawing rules: a run of a first-rules string gives
// the bytes it always gave, whatever options came later.
void TestRandomizeCli::firstRulesKeepTheirBytes() {
    QFETCH(QString, seed);
    QFETCH(QString, settings);
    QFETCH(QByteArray, sha1);
    // The image holds the evolution lines, so v1 strings must ignore that table and still give the
    // recorded bytes.
    const QByteArray rom = lines_fixture::WithLines(MakeCartridge('R', true).Rom.Data());
    QVERIFY(WriteFileBytes(Path("red.gb"), rom));
    const Result result =
        RunCli({"randomize", "red.gb", "--seed", seed, "--settings", settings, "-o", "out.gb"},
               Dir->path());
    QCOMPARE(result.Err, QString());
    QCOMPARE(result.Status, 0);
    // The settings string comes back unchanged, so it is already in canonical form.
    QCOMPARE(result.Out.split('\n').value(1), "Settings: " + settings);
    QCOMPARE(
        QCryptographicHash::hash(ReadFileBytes(Path("out.gb")), QCryptographicHash::Sha1).toHex(),
        sha1);
}

// QProcess needs an event loop, so the runner builds a QCoreApplication rather than running
// without one.
QTEST_GUILESS_MAIN(TestRandomizeCli)
#include "tst_randomize_cli.moc"
