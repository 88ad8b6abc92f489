/*
 * Runs the built corvessa-cli on ROM hacks whose wild tables have moved, and checks what it
 * prints, writes and refuses. Each test writes an image from hack_fixture or evolution_fixture
 * into a QTemporaryDir, runs the program through RunCli and checks the Result's status, standard
 * output and standard error. The JSON dump is parsed, edited and fed back through apply, so dump
 * and apply are tested as a round trip. Differing compares the images byte by byte to show which
 * offsets a command wrote.
 */
#include "cli_run.h"
#include "evolution_fixture.h"
#include "hack_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using cli_run::Result;
using cli_run::RunCli;
using corvessa::PointerTable;

namespace {

// The offsets at which two images differ.
QList<qint32> Differing(const QByteArray& a, const QByteArray& b) {
    // It walks only the length the two arrays share, so a difference in size is not reported
    // itself; offsets come back in ascending order.
    QList<qint32> offsets;
    for (qint32 i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            offsets << i;
    }
    return offsets;
}

} // namespace

// ROM hacks whose tables moved, through the real corvessa-cli.
class TestCliHacks : public QObject {
    Q_OBJECT
  private slots:
    void dumpShowsTheTableTheCodeReads();
    void dumpShowsTheEvolutionTable();
    void applyOfOneSlotWritesExactlyItsByte();
    void randomizeTouchesOnlyTheHacksTables();
    void symbolFileBesideOrNamed();
    void refused_data();
    void refused();
    void otherMapCountRefusedUnlessForced();
};

void TestCliHacks::dumpShowsTheTableTheCodeReads() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, hack::HackOfRed(), "hack.gb");
    // The hack's own code decides where the tables are. The first lines say so, and note the name
    // table that is not text and the rods that were not found.
    const Result text = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(text.Status, 0);
    QVERIFY2(text.Out.startsWith("Game: Red, tables from its code\n"
                                 "Note: English names: the name table at $1C21E is not text: "
                                 "1900 of 1900 bytes are no character\n"
                                 "Old Rod: not found (its code reads no Old Rod in the "
                                 "cartridges' layout; none holds at its release's offset $E253)\n"
                                 "Good Rod: not found (its code reads no Good Rod in the "
                                 "cartridges' layout; none holds at its release's offset $E27F)\n"
                                 "\n"
                                 "Map 12 \"Map 12\": pointer 24576, offset $42000\n"
                                 "  Land at $42000: rate 25\n"
                                 "    slot 1: level 3, Pidgey\n"),
             qPrintable(text.Out));
    QVERIFY2(!text.Out.contains("Rhydon") && !text.Out.contains("level 62"), qPrintable(text.Out));

    // The JSON states the layout it used: the map count, the wild table's offset with source
    // "code", and oldRod null where the text says "not found".
    const Result json = RunCli({"dump", rom, "--json"});
    QCOMPARE(json.Status, 0);
    const QJsonObject dump = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    QCOMPARE(dump["mapCount"].toInt(), hack::Maps);
    QCOMPARE(dump["layout"]["wildTable"]["offset"].toInt(), hack::Table);
    QCOMPARE(dump["layout"]["wildTable"]["source"].toString(), QStringLiteral("code"));
    QVERIFY(dump["layout"]["oldRod"].isNull());
    QCOMPARE(dump["maps"][hack::Route1]["land"]["offset"].toInt(), hack::Route1Block);
    // Only the hack's own maps are listed.
    QCOMPARE(dump["maps"].toArray().size(), hack::Maps);
}

void TestCliHacks::dumpShowsTheEvolutionTable() {
    QTemporaryDir folder;
    // A hack with no evolution reader still has the evolutions key, set to null rather than left
    // out.
    const QString plain = WriteRom(folder, hack::HackOfRed(), "plain.gb");
    const QJsonObject none =
        QJsonDocument::fromJson(RunCli({"dump", plain, "--json"}).Out.toUtf8()).object();
    QVERIFY(none["layout"].toObject().contains("evolutions"));
    QVERIFY(none["layout"]["evolutions"].isNull());

    // The hack's own table in bank 0x11, read by its WriteMonMoves; the cartridge's a decoy.
    RomBuilder rom = hack::HackOfRed();
    // A reader of an evolution table is put into the code, and the same lines are then written
    // twice: at 0x44000 and at the cartridge's RedBlueTable. The dump must report the one the code
    // reads.
    evo::PutReader(rom, evo::Reader::WriteMoves, 0x45000, 0x44000);
    QByteArray bytes = rom.Data();
    evo::WriteEvolutions(bytes, 0x44000, evo::CartridgeLines());
    evo::WriteEvolutions(bytes, evo::RedBlueTable, evo::CartridgeLines());
    const Result json = RunCli({"dump", WriteRom(folder, bytes, "hack.gb"), "--json"});
    QCOMPARE(json.Status, 0);
    const QJsonObject dump = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    QCOMPARE(dump["layout"]["evolutions"]["offset"].toInt(), 0x44000);
    QCOMPARE(dump["layout"]["evolutions"]["source"].toString(), QStringLiteral("code"));
}

void TestCliHacks::applyOfOneSlotWritesExactlyItsByte() {
    QTemporaryDir folder;
    const QByteArray before = hack::HackOfRed().Data();
    const QString rom = WriteRom(folder, before, "hack.gb");
    // QJsonObject and QJsonArray are values, so after the level is set, each level of the path is
    // assigned back up to dump to carry the change into the file.
    QJsonObject dump =
        QJsonDocument::fromJson(RunCli({"dump", rom, "--json"}).Out.toUtf8()).object();
    QJsonArray maps = dump["maps"].toArray();
    QJsonObject route1 = maps[hack::Route1].toObject();
    QJsonObject land = route1["land"].toObject();
    QJsonArray entries = land["slots"].toArray();
    QJsonObject first = entries[0].toObject();
    first["level"] = 9;
    entries[0] = first;
    land["slots"] = entries;
    route1["land"] = land;
    maps[hack::Route1] = route1;
    dump["maps"] = maps;
    QVERIFY(WriteFileBytes(folder.filePath("changes.json"), QJsonDocument(dump).toJson()));

    const Result applied = RunCli({"apply", rom, folder.filePath("changes.json")});
    QCOMPARE(applied.Status, 0);
    QCOMPARE(applied.Out, QStringLiteral("Changed 1 byte in \"%1\"\n").arg(rom));
    const QByteArray after = ReadFileBytes(rom);
    // The first slot's level is the byte right after the land rate at Route1Block, so the level 9
    // must change exactly Route1Block + 1 and nothing else.
    QCOMPARE(Differing(before, after), QList<qint32>{hack::Route1Block + 1});
    QCOMPARE(quint8(after[hack::Route1Block + 1]), quint8(9));
}

void TestCliHacks::randomizeTouchesOnlyTheHacksTables() {
    QTemporaryDir folder;
    const QByteArray before = hack::HackOfRed().Data();
    const QString rom = WriteRom(folder, before, "hack.gb");
    const QString out = folder.filePath("out.gb");
    // Seed 7 makes the run repeatable; the hack has one wild table, so the output counts one.
    const Result run = RunCli({"randomize", rom, "-o", out, "--seed", "7"});
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Out.contains("Randomized 1 tables"), qPrintable(run.Out));
    const QList<qint32> changed = Differing(before, ReadFileBytes(out));
    QVERIFY(!changed.isEmpty());
    // Every changed byte lies strictly between Route1Block and Route1Block + 21, among the slot
    // bytes after the rate byte, so the rate and everything outside the table stay as they were.
    for (qint32 offset : changed)
        QVERIFY2(offset > hack::Route1Block && offset < hack::Route1Block + 21,
                 qPrintable(QString::number(offset, 16)));

    // No base stats are found in the hack, so nothing draws by them.
    const Result strength =
        RunCli({"randomize", rom, "-o", out, "--seed", "7", "--similar-strength"});
    // --similar-strength needs base stats; with none found the run fails with status 1 and says
    // why.
    QCOMPARE(strength.Status, 1);
    QVERIFY2(strength.Err.contains("finds no base stats table"), qPrintable(strength.Err));
}

void TestCliHacks::symbolFileBesideOrNamed() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, hack::HackOfRed(), "hack.gb");
    // A symbol file with the ROM's base name, in the same folder, is read without --sym, and the
    // first line names it as the source of the tables.
    QVERIFY(WriteFileBytes(folder.filePath("hack.sym"), hack::HackSymbols()));
    const Result beside = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(beside.Status, 0);
    QVERIFY2(beside.Out.startsWith("Game: Red, tables from hack.sym\n"), qPrintable(beside.Out));

    // One that names the cartridge's table is from another build: set aside, with a note.
    QVERIFY(WriteFileBytes(folder.filePath("old.sym"), "03:4eeb WildDataPointers\n"));
    const Result named = RunCli({"dump", rom, "--map", "12", "--sym", folder.filePath("old.sym")});
    QCOMPARE(named.Status, 0);
    QVERIFY2(named.Out.startsWith("Game: Red, tables from its code\nNote: old.sym is not from "
                                  "this build: it puts WildDataPointers at $CEEB, the code reads "
                                  "$41200\n"),
             qPrintable(named.Out));

    // A --sym file that does not exist is a failure to read (status 2), not a refusal of the image
    // (status 1).
    const Result missing = RunCli({"dump", rom, "--sym", folder.filePath("none.sym")});
    QCOMPARE(missing.Status, 2);
    QVERIFY2(missing.Err.contains("none.sym"), qPrintable(missing.Err));
}

void TestCliHacks::refused_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("message");
    // These tables have 7 slots each, and with no chance table found for them no table can be
    // dumped.
    QTest::newRow("7-slot tables without a chance table")
        << hack::HackOfRed(14).Data()
        << "The wild tables of this image have 7 slots for grass and 7 for water, and Corvessa "
           "finds no chance table (WildMonEncounterSlotChances) for them";
    QTest::newRow("a text file") << QByteArray("not a ROM image\n")
                                 << "Corvessa finds no wild encounter tables in this image";
    // An empty file only needs the shorter phrase, since refused checks that the message is
    // contained, not equal.
    QTest::newRow("an empty file") << QByteArray() << "finds no wild encounter tables";
    // Red whose loader reads its table at $D000: the header and the table at $CEEB match Red,
    // but the code says where the table is, and none holds there.
    RomBuilder moved('R');
    // The loader is put so that it ends where the Red/Blue pointer table starts, with 0xD000 as
    // its operand; the header and the table match Red, but the code's answer wins, and no table
    // holds there.
    code::PutWildLoader(moved, PointerTable::RedBlueOffset - code::WildLoaderSize, 0xD000);
    QTest::newRow("Red with its loader's operand changed")
        << moved.Data()
        << "Corvessa finds no wild encounter tables in this image: no symbol file names them, its "
           "code reads the wild table at $D000, where no table holds";
}

// Every command that reads tables says why, exits 1 and writes nothing.
void TestCliHacks::refused() {
    QFETCH(QByteArray, image);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, image, "hack.gb");
    const QString good = WriteRom(folder, hack::HackOfRed(), "good.gb");
    // A changes file with no maps, so apply reaches the image's check instead of failing on its
    // input.
    QVERIFY(WriteFileBytes(folder.filePath("changes.json"), R"({"maps": []})"));
    const QList<QStringList> commands = {
        {"dump", rom},
        {"dump", rom, "--json"},
        {"chances", rom, "12"},
        {"apply", rom, folder.filePath("changes.json")},
        {"randomize", rom, "--in-place", "--seed", "1"},
        // Two images without tables are not "the same"; the message is the refused side's.
        {"diff", rom, rom},
        {"diff", good, rom},
        {"diff", rom, good},
    };
    for (const QStringList& command : commands) {
        const Result run = RunCli(command);
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains(message), qPrintable(command.join(' ') + ": " + run.Err));
        // The message names the refused file either as a "path: " prefix or in quotes; with diff
        // good rom it must still be rom's name.
        QVERIFY2(run.Err.startsWith(rom + ": ") || run.Err.contains('"' + rom + '"'),
                 qPrintable(command.join(' ') + ": " + run.Err));
        QVERIFY(!run.Out.contains("Map "));
    }
    // After all eight commands, including apply and randomize --in-place, the refused image is
    // still byte for byte as written.
    QCOMPARE(ReadFileBytes(rom), image);
}

void TestCliHacks::otherMapCountRefusedUnlessForced() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, hack::HackOfRed(), "hack.gb");
    QJsonObject dump =
        QJsonDocument::fromJson(RunCli({"dump", rom, "--json"}).Out.toUtf8()).object();
    // The dump says 248 maps while the image has 200, so apply refuses. With --force it goes on,
    // and since no entry was edited no byte changes and the ROM is not written.
    dump["mapCount"] = 248;
    QVERIFY(WriteFileBytes(folder.filePath("changes.json"), QJsonDocument(dump).toJson()));
    const Result refused = RunCli({"apply", rom, folder.filePath("changes.json")});
    QCOMPARE(refused.Status, 1);
    QVERIFY2(refused.Err.contains("The changes were made from an image of 248 maps, but the "
                                  "image has 200"),
             qPrintable(refused.Err));
    const Result forced = RunCli({"apply", rom, folder.filePath("changes.json"), "--force"});
    QCOMPARE(forced.Status, 0);
    QCOMPARE(forced.Out, QStringLiteral("No byte changes; \"%1\" was not written\n").arg(rom));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCliHacks)
#include "tst_cli_hacks.moc"
