/*
 * Runs corvessa-cli as a child process against a fresh temporary folder holding red.gb, the
 * fixture Rom image that init writes. It checks help and version text, usage and file errors with
 * their statuses, and that dump, chances and diff print exactly what DumpText, DumpJson,
 * ChancesText and DiffText build in-process for the same image. For apply it checks that a valid
 * change file rewrites just the expected bytes, that a dry run only lists them, and that any
 * invalid change writes nothing. Argument rows write "DIR" for the folder, which Expand replaces.
 */
#include "chances.h"
#include "cli_fixture.h"
#include "cli_run.h"
#include "diff.h"
#include "dump_json.h"
#include "dump_text.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvessa;
using namespace cli_fixture;
using namespace cli_run;

namespace {

// Compact JSON bytes, so that invalid-change rows can be built from QJsonObject values instead of
// hand-written text.
QByteArray Json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Wraps one table of one map into the {"maps": [{"map": N, table: contents}]} shape that apply
// reads.
QJsonObject OneMap(int map, const char* table, const QJsonObject& contents) {
    return {{"maps", QJsonArray{QJsonObject{{"map", map}, {table, contents}}}}};
}

// A slot list of exactly one slot, which is why the error messages of those rows name "slot 1".
QJsonObject OneSlot(int map, const char* table, const QJsonObject& slot) {
    return OneMap(map, table, {{"slots", QJsonArray{slot}}});
}

// A second image for diff: one level differs.
RomBuilder Changed() {
    // The level byte one past BothOffset becomes 9. diff of the two images must therefore report a
    // difference and exit with status 1.
    return Rom().Put(BothOffset + 1, 9);
}

} // namespace

class TestCliProcess : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void helpAndVersion_data();
    void helpAndVersion();
    void usageAndFileErrors_data();
    void usageAndFileErrors();
    void commandsPrintWhatTheLibraryBuilds_data();
    void commandsPrintWhatTheLibraryBuilds();
    void invalidChangesWriteNothing_data();
    void invalidChangesWriteNothing();
    void editedDumpChangesItsBytes_data();
    void editedDumpChangesItsBytes();
    void ownDumpDoesNotWrite();
    void failedWriteLeavesTheFile();
    void forceAndNotes();

  private:
    QString Path(const QString& name) const { return Dir->filePath(name); }
    QStringList Expand(QStringList arguments) const {
        for (QString& argument : arguments)
            argument.replace("DIR", Dir->path());
        return arguments;
    }
    // Lists files only, hidden ones included, so a stray subfolder would not show in the
    // comparison.
    QStringList Entries() const { return QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden); }
    QByteArray EditedDump() const;

    // Replaced by init before each row, so RomFile always points into a fresh folder.
    std::unique_ptr<QTemporaryDir> Dir;
    QString RomFile;
    QByteArray Original;
};

void TestCliProcess::init() {
    Dir = std::make_unique<QTemporaryDir>();
    RomFile = Path("red.gb");
    // The exact bytes written to red.gb. Every check that a run wrote nothing compares the file
    // against these.
    Original = Rom().Data();
    QVERIFY(WriteFileBytes(RomFile, Original));
}

void TestCliProcess::helpAndVersion_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shows");
    // Only a substring of the help text is checked, so other help lines may change freely.
    QTest::newRow("help") << QStringList{"--help"} << "apply ROM CHANGES.json [--dry-run]";
    QTest::newRow("help of a command")
        << QStringList{"chances", "--help"} << "corvessa-cli chances ROM MAP";
    QTest::newRow("version") << QStringList{"--version"} << "corvessa-cli 1.0.0";
}

void TestCliProcess::helpAndVersion() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, shows);
    const Result run = RunCli(arguments);
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Out.contains(shows), qPrintable(run.Out));
}

void TestCliProcess::usageAndFileErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << 1 << "No command given";
    QTest::newRow("unknown command")
        << QStringList{"frob", "DIR/red.gb"} << 1 << "Unknown command \"frob\"";
    QTest::newRow("missing file argument")
        << QStringList{"dump"} << 1
        << "Wrong number of arguments. Usage: corvessa-cli dump ROM [--json] [--map N]";
    // diff, as diff(1), gives 2 for bad usage.
    QTest::newRow("too many") << QStringList{"diff", "DIR/red.gb", "DIR/red.gb", "DIR/red.gb"} << 2
                              << "Usage: corvessa-cli diff A B";
    QTest::newRow("unknown option of diff")
        << QStringList{"diff", "--bogus", "DIR/red.gb", "DIR/red.gb"} << 2
        << "Unknown option 'bogus'.";
    QTest::newRow("--map twice") << QStringList{"dump", "DIR/red.gb", "--map", "1", "--map", "2"}
                                 << 1 << "--map is given more than once";
    QTest::newRow("unknown option")
        << QStringList{"dump", "--bogus", "DIR/red.gb"} << 1 << "Unknown option 'bogus'.";
    // The map number must be from 0 to 254. 255 and non-numeric text such as "x" get the same
    // message.
    QTest::newRow("map 255") << QStringList{"chances", "DIR/red.gb", "255"} << 1
                             << "Map number \"255\" is not between 0 and 254";
    QTest::newRow("map not a number") << QStringList{"dump", "DIR/red.gb", "--map", "x"} << 1
                                      << "Map number \"x\" is not between 0 and 254";
    // File errors give status 2, and the message carries the system's reason in parentheses.
    QTest::newRow("missing ROM")
        << QStringList{"dump", "DIR/nothing.gb"} << 2
        << "Unable to open file \"DIR/nothing.gb\" (No such file or directory)";
    QTest::newRow("ROM is a folder") << QStringList{"diff", "DIR/red.gb", "DIR"} << 2
                                     << "Unable to open file \"DIR\" (Is a directory)";
    QTest::newRow("missing changes")
        << QStringList{"apply", "DIR/red.gb", "DIR/nothing.json"} << 2
        << "Unable to open file \"DIR/nothing.json\" (No such file or directory)";
}

// The same checks as the patch tests, but without a folder listing: status, message, empty stdout
// and red.gb unchanged.
void TestCliProcess::usageAndFileErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Result run = RunCli(Expand(arguments));
    QCOMPARE(run.Status, status);
    QVERIFY2(run.Err.contains(message.replace("DIR", Dir->path())), qPrintable(run.Err));
    QCOMPARE(run.Out, QString());
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

void TestCliProcess::commandsPrintWhatTheLibraryBuilds_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");
    // The expected texts are built in-process from the same image, so the process must print
    // exactly what the library builds.
    const RomImage image = Rom().Image();
    QTest::newRow("dump") << QStringList{"dump", "DIR/red.gb"} << DumpText(image) << 0;
    QTest::newRow("dump one map") << QStringList{"dump", "DIR/red.gb", "--map", "13"}
                                  << DumpText(image, 13) << 0;
    QTest::newRow("dump JSON") << QStringList{"dump", "--json", "DIR/red.gb"}
                               << QString::fromUtf8(DumpJson(image).toJson()) << 0;
    QTest::newRow("dump JSON of one map")
        << QStringList{"dump", "DIR/red.gb", "--json", "--map", "0"}
        << QString::fromUtf8(DumpJson(image, 0).toJson()) << 0;
    QTest::newRow("chances") << QStringList{"chances", "DIR/red.gb", "12"} << ChancesText(image, 12)
                             << 0;
    // diff follows diff(1): status 1 with output when the images differ, status 0 with no output
    // when they match.
    QTest::newRow("diff") << QStringList{"diff", "DIR/red.gb", "DIR/changed.gb"}
                          << DiffText(image, Changed().Image()) << 1;
    QTest::newRow("diff, no difference")
        << QStringList{"diff", "DIR/red.gb", "DIR/red.gb"} << QString() << 0;
}

void TestCliProcess::commandsPrintWhatTheLibraryBuilds() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, status);
    // changed.gb is written for every row, though only the diff row reads it.
    QVERIFY(Changed().WriteTo(Path("changed.gb")));
    const Result run = RunCli(Expand(arguments));
    QCOMPARE(run.Err, QString());
    // Even the successful commands must not touch red.gb, which the last comparison checks.
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, output);
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

void TestCliProcess::invalidChangesWriteNothing_data() {
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QString>("message");
    QTest::newRow("no JSON") << QByteArray(R"({"maps": [)") << "The changes are no valid JSON: ";
    QTest::newRow("no maps list") << QByteArray("[1, 2]")
                                  << "The changes are no JSON object with a \"maps\" list";
    // The path in each message counts list entries from 0. In the "map -1" row the bad entry is
    // the second, so the message names maps[1].
    QTest::newRow("map 255") << Json({{"maps", QJsonArray{QJsonObject{{"map", 255}}}}})
                             << "maps[0], map: 255 is not a map number from 0 to 254";
    QTest::newRow("map -1") << Json({{"maps", QJsonArray{QJsonObject{{"map", 0}},
                                                         QJsonObject{{"map", -1}}}}})
                            << "maps[1], map: -1 is not a map number from 0 to 254";
    QTest::newRow("no map number")
        << Json({{"maps", QJsonArray{QJsonObject{{"land", QJsonObject{}}}}}})
        << "maps[0]: \"map\" is missing";
    QTest::newRow("listed twice") << Json({{"maps", QJsonArray{QJsonObject{{"map", 1}},
                                                               QJsonObject{{"map", 1}}}}})
                                  << "map 1: listed more than once";
    QTest::newRow("rate for an absent table")
        << Json(OneMap(2, "land", {{"rate", 5}}))
        << "map 2, land, rate: 5 would add a table the map "
           "does not have; the presence of a table never changes";
    QTest::newRow("slots for an absent table")
        << Json(OneSlot(3, "water", {{"level", 5}}))
        << "map 3, water, slots: would add slots to a table the map does not have";
    // A table's presence never changes: a rate of 0 would remove a table, just as a rate for an
    // absent table would add one.
    QTest::newRow("rate 0 removes a table")
        << Json(OneMap(1, "land", {{"rate", 0}})) << "map 1, land, rate: 0 would remove the table";
    QTest::newRow("rate 256") << Json(OneMap(0, "water", {{"rate", 256}}))
                              << "map 0, water, rate: 256 is not a rate from 1 to 255";
    // A rate given as a string is refused even when its text is a valid number, and the message
    // quotes it.
    QTest::newRow("rate as text") << Json(OneMap(0, "water", {{"rate", "6"}}))
                                  << "map 0, water, rate: \"6\" is not a rate from 1 to 255";
    QTest::newRow("level 101") << Json(OneSlot(1, "land", {{"level", 101}}))
                               << "map 1, land, slot 1, level: 101 is not a level from 0 to 100";
    // Slot numbers in messages count from 1: nine empty objects come first, so the tenth entry is
    // reported as "slot 10".
    QTest::newRow("level 150 to 151")
        << Json(OneMap(
               0, "land",
               {{"slots",
                 QJsonArray{{}, {}, {}, {}, {}, {}, {}, {}, {}, QJsonObject{{"level", 151}}}}}))
        << "map 0, land, slot 10, level: 151 is not a level from 0 to 100";
    QTest::newRow("level -1") << Json(OneSlot(1, "land", {{"level", -1}}))
                              << "map 1, land, slot 1, level: -1 is not a level from 0 to 100";
    // A level that is not a whole number is refused and printed as given.
    QTest::newRow("level 3.5") << Json(OneSlot(1, "land", {{"level", 3.5}}))
                               << "map 1, land, slot 1, level: 3.5 is not a level from 0 to 100";
    // The NoSpecies code is refused as a species, even though it is a byte value.
    QTest::newRow("code without species")
        << Json(OneSlot(1, "land", {{"species", NoSpecies}}))
        << "map 1, land, slot 1, species: 31 is not a species code";
    QTest::newRow("code 256") << Json(OneSlot(1, "land", {{"species", 256}}))
                              << "map 1, land, slot 1, species: 256 is not a species code";
    QTest::newRow("unknown name") << Json(OneSlot(12, "land", {{"name", "Agumon"}}))
                                  << "map 12, land, slot 1, name: \"Agumon\" is not a species name";
    QTest::newRow("null name for a named species")
        << Json(OneSlot(12, "land", {{"name", QJsonValue()}}))
        << "map 12, land, slot 1, name: null is not a species name";
    // A table holds at most ten slots, so an eleventh entry fails even though every entry is
    // empty.
    QTest::newRow("eleven slots")
        << Json(OneMap(0, "land",
                       {{"slots", QJsonArray{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}}}))
        << "map 0, land, slots: 11 slots, more than ten";
    // Maps 1 and 13 point at the same land block at $D240, so two different rates for it cannot
    // both be written. forceAndNotes relies on the same sharing.
    QTest::newRow("shared block asked for two contents")
        << Json({{"maps",
                  QJsonArray{QJsonObject{{"map", 1}, {"land", QJsonObject{{"rate", 11}}}},
                             QJsonObject{{"map", 13}, {"land", QJsonObject{{"rate", 12}}}}}}})
        << "maps 1 and 13: their land tables share the block at $D240 but ask for different "
           "contents";
    // One bad value among good ones: the good ones are not written either.
    QTest::newRow("another game's changes")
        << QByteArray(R"({"game": "Blue", "maps": [{"map": 12, "land": {"rate": 30}}]})")
        << "The changes are for Blue, but the image is Red\nThe changes do not fit the image; "
           "--force applies them all the same\n";
    // The rate of 11 for map 0 is valid, but the file is still rejected because of map 12's rate.
    QTest::newRow("good changes beside a bad one")
        << Json({{"maps",
                  QJsonArray{QJsonObject{{"map", 0}, {"land", QJsonObject{{"rate", 11}}}},
                             QJsonObject{{"map", 12}, {"land", QJsonObject{{"rate", 300}}}}}}})
        << "map 12, land, rate: 300 is not a rate from 1 to 255";
}

// Any fault: status 1, its message, and the ROM byte for byte as it was, with nothing beside it.
void TestCliProcess::invalidChangesWriteNothing() {
    QFETCH(QByteArray, changes);
    QFETCH(QString, message);
    QVERIFY(WriteFileBytes(Path("changes.json"), changes));
    const QStringList before = Entries();
    // Each row is run once plainly and once with --dry-run. Both runs must fail the same way, so a
    // dry run validates as fully as a real one.
    for (const QStringList& extra : {QStringList{}, QStringList{"--dry-run"}}) {
        const Result run = RunCli(QStringList{"apply", RomFile, Path("changes.json")} + extra);
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QCOMPARE(run.Out, QString());
    }
    // After both runs the ROM must be byte for byte as before, and no file may have been added
    // beside changes.json.
    QCOMPARE(ReadFileBytes(RomFile), Original);
    QCOMPARE(Entries(), before);
}

// The program's own JSON dump of the ROM, with Route 1's first slot made a level 9 Pikachu.
QByteArray TestCliProcess::EditedDump() const {
    // Builds the change file from the program's own dump, so the file matches the format the
    // program writes.
    const Result dump = RunCli({"dump", RomFile, "--json"});
    QJsonObject root = QJsonDocument::fromJson(dump.Out.toUtf8()).object();
    // Qt's JSON containers hand out copies, so each nested level is edited on a copy. The copies
    // are written back from the inside out at 784 to 787; without that the edit would be lost.
    QJsonArray maps = root["maps"].toArray();
    QJsonObject route1 = maps[12].toObject();
    QJsonObject land = route1["land"].toObject();
    QJsonArray slotList = land["slots"].toArray();
    // Only the first slot of map 12's land table is replaced, and every other field keeps the
    // dump's value.
    slotList[0] = QJsonObject{{"level", 9}, {"species", 0x54}};
    land["slots"] = slotList;
    route1["land"] = land;
    maps[12] = route1;
    root["maps"] = maps;
    return QJsonDocument(root).toJson();
}

void TestCliProcess::editedDumpChangesItsBytes_data() {
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("apply") << false;
    QTest::newRow("dry run") << true;
}

void TestCliProcess::editedDumpChangesItsBytes() {
    QFETCH(bool, dryRun);
    QVERIFY(WriteFileBytes(Path("changes.json"), EditedDump()));
    const Result run = RunCli(QStringList{"apply", RomFile, Path("changes.json")} +
                              (dryRun ? QStringList{"--dry-run"} : QStringList{}));
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QByteArray expected = Original;
    // The slot's level and species are the bytes one and two past Route1Offset. Nothing else in
    // the image may change.
    expected[Route1Offset + 1] = 9;
    expected[Route1Offset + 2] = 0x54;
    if (dryRun) {
        // A dry run prints one line per changed byte: its address, the old value and the new value
        // in decimal. Here 3 becomes 9 and 36 becomes 84, which is 0x54.
        QCOMPARE(run.Out, "$D0E0 3 9\n$D0E1 36 84\n");
        QCOMPARE(ReadFileBytes(RomFile), Original);
    } else {
        QCOMPARE(run.Out, QStringLiteral("Changed 2 bytes in \"%1\"\n").arg(RomFile));
        QCOMPARE(ReadFileBytes(RomFile), expected);
    }
    // Both modes leave only the two files, so a real apply leaves no temporary file beside the
    // ROM.
    QCOMPARE(Entries(), (QStringList{"changes.json", "red.gb"}));
}

// With no byte to change the file is not even opened for writing: a full disk does not matter.
void TestCliProcess::ownDumpDoesNotWrite() {
    // Applying the dump unchanged asks for no byte change at all.
    QVERIFY(WriteFileBytes(Path("dump.json"), RunCli({"dump", RomFile, "--json"}).Out.toUtf8()));
    // The third argument is 0 here. Per the comment above it, the run must still succeed, because
    // with no changes the program never opens the file for writing.
    const Result run = RunCli({"apply", RomFile, Path("dump.json")}, {}, 0);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QStringLiteral("No byte changes; \"%1\" was not written\n").arg(RomFile));
    QCOMPARE(ReadFileBytes(RomFile), Original);
}

void TestCliProcess::failedWriteLeavesTheFile() {
    QVERIFY(WriteFileBytes(Path("changes.json"), EditedDump()));
    // With the third argument at half the image size, writing the image fails with "File too
    // large". The run must give status 2, and both red.gb and the folder listing must stay as
    // before.
    const Result run = RunCli({"apply", RomFile, Path("changes.json")}, {}, Original.size() / 2);
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Err, RomFile + ": Stream write error (File too large)\n");
    QCOMPARE(ReadFileBytes(RomFile), Original);
    QCOMPARE(Entries(), (QStringList{"changes.json", "red.gb"}));
}

// --force writes changes made for another game; a map not listed that changes too is named.
void TestCliProcess::forceAndNotes() {
    QVERIFY(WriteFileBytes(Path("changes.json"),
                           R"({"game": "Blue", "maps": [{"map": 13, "land": {"rate": 11}}]})"));
    // The game named in the file differs from the image, so without --force apply refuses and
    // writes nothing.
    QCOMPARE(RunCli({"apply", RomFile, Path("changes.json")}).Status, 1);
    QCOMPARE(ReadFileBytes(RomFile), Original);
    // --force is accepted before the positional arguments.
    const Result run = RunCli({"apply", "--force", RomFile, Path("changes.json")});
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    // Map 13's land table shares $D240 with map 1, so changing it also changes map 1. The note
    // names map 1 before the summary line.
    QVERIFY2(run.Out.startsWith("also changes map 1 \"Viridian City\", which shares the land "
                                "table at $D240\nChanged 1 "),
             qPrintable(run.Out));
    QByteArray expected = Original;
    // Only the rate byte at LandOnlyOffset changes to 11; every other byte must match Original.
    expected[LandOnlyOffset] = 11;
    QCOMPARE(ReadFileBytes(RomFile), expected);
}

// Builds a main with a QCoreApplication and no GUI, then runs every private slot.
QTEST_GUILESS_MAIN(TestCliProcess)
#include "tst_cli_process.moc"
