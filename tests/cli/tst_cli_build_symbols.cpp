// A symbol file from another build beside an image, through the real corvessa-cli: set aside
// whole, with a note, and nothing of it read or written.
#include "cli_run.h"
#include "hack_fixture.h"
#include "named_release_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using cli_run::Result;
using cli_run::RunCli;

namespace {

// Every command run beside the foreign file is expected to print this note.
const QString CartridgeNote = QStringLiteral(
    "red.sym is not from this build: it puts WildDataPointers at $CEEB, the code reads $41200");

// Only the common prefix of the two arrays is compared, so a difference in length alone yields no
// offsets. The offsets come back in ascending order.
QList<qint32> Differing(const QByteArray& a, const QByteArray& b) {
    QList<qint32> offsets;
    for (qint32 i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            offsets << i;
    }
    return offsets;
}

// Route 1's first level set to 9.
constexpr char Route1Changes[] = R"({"maps": [{"map": 12, "land": {"slots": [{"level": 9}]}}]})";

} // namespace

class TestCliBuildSymbols : public QObject {
    Q_OBJECT
  private slots:
    void cartridgeSymbolsBesideARenumberedHack();
    void applyWritesTheHacksOwnBytes_data();
    void applyWritesTheHacksOwnBytes();
    void diffOfOneImageWithAndWithoutThem();
    void namesAndMapNamesOfACartridgeStay();
};

// Every command reads the hack's own 200 maps and says why the file was set aside; exit 0.
void TestCliBuildSymbols::cartridgeSymbolsBesideARenumberedHack() {
    QTemporaryDir folder;
    const QByteArray before = hack::HackOfRed().Data();
    const QString rom = WriteRom(folder, before, "red.gb");
    // The file takes the image's base name, so corvessa-cli finds it beside red.gb without being
    // told.
    QVERIFY(WriteFileBytes(folder.filePath("red.sym"), hack::CartridgeSymbols()));

    const Result text = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(text.Status, 0);
    // The output shows the tables read from code, both notes and the rods not found. Map 12 is
    // then read at the hack's own $42000, not at the file's address.
    QVERIFY2(text.Out.startsWith(QStringLiteral("Game: Red, tables from its code\nNote: %1\n"
                                                "Note: English names: the name table at "
                                                "$1C21E is not text: 1900 of 1900 bytes are "
                                                "no character\n"
                                                "Old Rod: not found (its code reads no Old "
                                                "Rod in the cartridges' layout; none holds at "
                                                "its release's offset $E253)\n"
                                                "Good Rod: not found (its code reads no Good "
                                                "Rod in the cartridges' layout; none holds at "
                                                "its release's offset $E27F)\n\n"
                                                "Map 12 \"Map 12\": pointer 24576, offset $42000\n"
                                                "  Land at $42000: rate 25\n"
                                                "    slot 1: level 3, Pidgey\n")
                                     .arg(CartridgeNote)),
             qPrintable(text.Out));

    const Result json = RunCli({"dump", rom, "--json"});
    QCOMPARE(json.Status, 0);
    const QJsonObject dump = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    // The map count is the hack's own, and no symbol file is reported as used.
    QCOMPARE(dump["mapCount"].toInt(), hack::Maps);
    QCOMPARE(dump["layout"]["wildTable"]["source"].toString(), QStringLiteral("code"));
    QVERIFY(dump["layout"]["symbolFile"].isNull());
    QCOMPARE(dump["layout"]["notes"].toArray(), QJsonArray{CartridgeNote});

    const Result chances = RunCli({"chances", rom, "12"});
    QCOMPARE(chances.Status, 0);
    QVERIFY2(chances.Out.startsWith(
                 QStringLiteral("Note: %1\nMap 12 \"Map 12\"\nLand: an encounter on 25/256")
                     .arg(CartridgeNote)),
             qPrintable(chances.Out));

    const QString out = folder.filePath("out.gb");
    const Result randomized = RunCli({"randomize", rom, "-o", out, "--seed", "7"});
    QCOMPARE(randomized.Status, 0);
    QVERIFY2(randomized.Out.contains(QStringLiteral("Note: %1\n").arg(CartridgeNote)),
             qPrintable(randomized.Out));
    // Randomizing changes only bytes strictly inside Route 1's 21-byte block, after its rate byte.
    const QList<qint32> changed = Differing(before, ReadFileBytes(out));
    QVERIFY(!changed.isEmpty());
    for (qint32 offset : changed)
        QVERIFY2(offset > hack::Route1Block && offset < hack::Route1Block + 21,
                 qPrintable(QString::number(offset, 16)));
}

// Beside the image or named by --sym, the file is set aside the same way.
void TestCliBuildSymbols::applyWritesTheHacksOwnBytes_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("beside the image") << false;
    QTest::newRow("named by --sym") << true;
}

void TestCliBuildSymbols::applyWritesTheHacksOwnBytes() {
    QFETCH(bool, named);
    QTemporaryDir folder;
    const QByteArray before = hack::HackOfRed().Data();
    const QString rom = WriteRom(folder, before, "red.gb");
    QVERIFY(WriteFileBytes(folder.filePath("changes.json"), Route1Changes));
    // The named file sits in a subfolder, so it reaches the command only through --sym.
    const QString symbols = folder.filePath(named ? "cartridge/red.sym" : "red.sym");
    QVERIFY(QDir(folder.path()).mkpath("cartridge"));
    QVERIFY(WriteFileBytes(symbols, hack::CartridgeSymbols()));
    QStringList arguments{"apply", rom, folder.filePath("changes.json")};
    if (named)
        arguments << "--sym" << symbols;

    const Result applied = RunCli(arguments);
    QCOMPARE(applied.Status, 0);
    const QByteArray after = ReadFileBytes(rom);
    // Exactly one byte changes: Route 1's slot 0 level at Route1Block + 1, now 9.
    QCOMPARE(Differing(before, after), QList<qint32>{hack::Route1Block + 1});
    QCOMPARE(quint8(after[hack::Route1Block + 1]), quint8(9));
    QCOMPARE(applied.Out,
             QStringLiteral("Note: %1\nChanged 1 byte in \"%2\"\n").arg(CartridgeNote, rom));
}

// Two byte-identical images, one with the foreign file beside it or named for it: no
// difference. --sym-a and --sym-b name each image's own file.
void TestCliBuildSymbols::diffOfOneImageWithAndWithoutThem() {
    QTemporaryDir folder;
    const QByteArray bytes = hack::HackOfRed().Data();
    const QString withSymbols = WriteRom(folder, bytes, "red.gb");
    const QString bare = WriteRom(folder, bytes, "copy.gb");
    const QString foreign = folder.filePath("red.sym");
    QVERIFY(WriteFileBytes(foreign, hack::CartridgeSymbols()));
    const QString note = QStringLiteral("Note: %1\n").arg(CartridgeNote);

    // The foreign file is tried beside image A, beside image B, and named for each through --sym-a
    // and --sym-b.
    const QList<QStringList> runs = {
        {"diff", withSymbols, bare},
        {"diff", bare, withSymbols},
        {"diff", bare, bare, "--sym-a", foreign},
        {"diff", bare, bare, "--sym-b", foreign},
    };
    for (const QStringList& run : runs) {
        const Result diff = RunCli(run);
        QCOMPARE(diff.Status, 0);
        // Status 0, and the output is just the note, with no difference lines.
        QCOMPARE(diff.Out, note);
        QCOMPARE(diff.Err, QString());
    }

    // The build's own file is used, for B alone.
    const QString own = folder.filePath("hack.sym");
    QVERIFY(WriteFileBytes(own, hack::HackSymbols()));
    const Result used = RunCli({"diff", bare, bare, "--sym-b", own});
    // The hack's own file changes only where B's tables come from, and that counts as a
    // difference: status 1.
    QCOMPARE(used.Status, 1);
    QCOMPARE(used.Out,
             QStringLiteral("Game: Red, tables from its code -> Red, tables from hack.sym\n"));
    const Result missing = RunCli({"diff", bare, bare, "--sym-a", folder.filePath("none.sym")});
    // A missing --sym file ends with status 2 and its name on stderr.
    QCOMPARE(missing.Status, 2);
    QVERIFY2(missing.Err.contains("none.sym"), qPrintable(missing.Err));
}

// A cartridge whose code reads its names, with another hack's file beside it: the image's own
// names and the program's map names stay, and the note names the first table that differs.
void TestCliBuildSymbols::namesAndMapNamesOfACartridgeStay() {
    QByteArray bytes = named_release::Fixture(named_release::German);
    // The fake name "K" is written at $30000, where the foreign file puts MonsterNames. It must
    // never reach the output.
    names::WriteNames(bytes, 0x30000, {{named_release::Pidgey, "K"}});
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, bytes, "german.gb");
    // Every map header pointer the file names reads 0, where it puts NULL.
    QVERIFY(WriteFileBytes(folder.filePath("german.sym"),
                           "00:0000 NULL\n00:3800 MapHeaderPointers\n00:3c00 MapHeaderBanks\n"
                           "0c:4000 MonsterNames\n"));
    const Result text = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(text.Status, 0);
    QVERIFY2(text.Out.startsWith("Game: Red (Europe)\nNote: german.sym is not from this build: "
                                 "it puts MonsterNames at $30000, the code reads $2C000\n"),
             qPrintable(text.Out));
    QVERIFY2(text.Out.contains("Map 12 \"Route 1\"") && text.Out.contains("level 3, Taubsi"),
             qPrintable(text.Out));
    // Neither the file's NULL label nor the planted name may show, so map 12 keeps its program
    // name and Pidgey keeps the German name.
    QVERIFY2(!text.Out.contains("NULL") && !text.Out.contains(", K\n"), qPrintable(text.Out));
}

// The test drives corvessa-cli as a separate process and shows no widgets, so no QApplication is
// made.
QTEST_APPLESS_MAIN(TestCliBuildSymbols)
#include "tst_cli_build_symbols.moc"
