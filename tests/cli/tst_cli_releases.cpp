// The command line on each kind of release, through the real program: what it shows and
// where it reads and writes.
#include "cli_run.h"
#include "code_fixture.h"
#include "diff.h"
#include "release_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace corvessa;
using namespace release_headers;
using cli_run::Result;
using cli_run::RunCli;

namespace {

// The map number every dump here asks for with --map, so the JSON's maps array holds this one map
// at index 0.
constexpr int Route1 = 12;
// Where each fixture puts Route 1's block; the text dump shows it as $D300, and the rate the edits
// change is its first byte.
constexpr qint32 Route1Block = 0xD300;

// Builds a release's image and points Route 1's entry in the table at table to Route1Block, which
// holds rate 25 and full slots; each release passes its own table offset, so a dump finding the
// block at $D300 shows that release's table was used.
RomBuilder Fixture(const FixtureHeader& header, qint32 table, int endMap) {
    RomBuilder rom = ReleaseRom(header, table, endMap);
    rom.Pointer(Route1, Route1Block, table).Block(Route1Block, 25, FullSlots());
    return rom;
}

} // namespace

class TestCliReleases : public QObject {
    Q_OBJECT
  private slots:
    void dumpShowsTheRelease_data();
    void dumpShowsTheRelease();
    void diffNamesBothReleases();
    void applyRefusesAnotherRelease_data();
    void applyRefusesAnotherRelease();
};

// Each row gives an image, the game it must report, the JSON release object (null for none) and
// the first line of the text dump.
void TestCliReleases::dumpShowsTheRelease_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QJsonValue>("release");
    QTest::addColumn<QString>("gameLine");
    // The release object dump is expected to write; it is compared whole, so an extra or missing
    // field fails the row.
    const auto release = [](const char* name, const char* region, const char* language,
                            const char* version) {
        return QJsonValue(QJsonObject{
            {"name", name}, {"region", region}, {"language", language}, {"version", version}});
    };
    QTest::newRow("Red, US") << Fixture(UsRed, 0xCEEB, 248).Data() << "Red"
                             << release("Red", "US and Europe", "English", "1.0") << "Game: Red";
    QTest::newRow("Red, Europe") << Fixture(EuropeRed, 0xCEEB, 248).Data() << "Red"
                                 << release("Red (Europe)", "Europe", "French, German or Spanish",
                                            "1.0")
                                 << "Game: Red (Europe)";
    QTest::newRow("Green, Japan") << Fixture(JapanGreen, 0xCF61, 248).Data() << "Green"
                                  << release("Green (Japan)", "Japan", "Japanese", "1.0")
                                  << "Game: Green (Japan)";
    QTest::newRow("Yellow, Japan 1.3")
        << Fixture(JapanYellow13, 0xCB88, 249).Data() << "Yellow"
        << release("Yellow (Japan 1.3)", "Japan", "Japanese", "1.3") << "Game: Yellow (Japan 1.3)";
    // An image of no known release, built with 'Y' and expected as Yellow: release is null and the
    // text says its tables come from its code.
    QTest::newRow("no release") << code::NoReleaseRom('Y')
                                       .Pointer(Route1, Route1Block, 0xCB95)
                                       .Block(Route1Block, 25)
                                       .Data()
                                << "Yellow" << QJsonValue(QJsonValue::Null)
                                << "Game: Yellow, tables from its code";
}

// "release" stands beside "game" in the JSON, the text names the release as the window does,
// and Route 1 is read through the release's own table.
void TestCliReleases::dumpShowsTheRelease() {
    QFETCH(QByteArray, rom);
    QFETCH(QString, game);
    QFETCH(QJsonValue, release);
    QFETCH(QString, gameLine);
    QTemporaryDir folder;
    const QString file = WriteRom(folder, rom);
    const Result dump = RunCli({"dump", file, "--json", "--map", QString::number(Route1)});
    QCOMPARE(dump.Err, QString());
    QCOMPARE(dump.Status, 0);
    const QJsonObject json = QJsonDocument::fromJson(dump.Out.toUtf8()).object();
    QCOMPARE(json.value("game").toString(), game);
    QCOMPARE(json.value("release"), release);
    QCOMPARE(json.value("maps")[0]["offset"].toInteger(), Route1Block);
    QCOMPARE(json.value("maps")[0]["land"]["rate"].toInt(), 25);
    const Result text = RunCli({"dump", file, "--map", QString::number(Route1)});
    QCOMPARE(text.Status, 0);
    const QStringList lines = text.Out.split('\n');
    // The text form names the release on its first line and shows the block address in hex beside
    // its rate.
    QCOMPARE(lines.first(), gameLine);
    QVERIFY(lines.contains(QStringLiteral("  Land at $D300: rate 25")));
}

// Two releases of one game with the same tables differ only in the release.
void TestCliReleases::diffNamesBothReleases() {
    // Both images hold Route 1 at $D300 with rate 25 and full slots, each through its own table,
    // so the diff finds no table change and reports only the release line and the bytes outside.
    RomImage japan;
    japan.SetData(Fixture(JapanRed, 0xCF61, 248).Data());
    RomImage us;
    us.SetData(Fixture(UsRed, 0xCEEB, 248).Data());
    // Their headers and pointer tables differ, outside every table.
    QCOMPARE(DiffText(japan, us), "Game: Red (Japan) -> Red\n"
                                  "Outside the tables: 617 bytes differ, the first at $0147\n");
}

void TestCliReleases::applyRefusesAnotherRelease_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");    // empty: the changes fit
    QTest::addColumn<QJsonValue>("release"); // undefined: the dump's own
    const QByteArray usRed = Fixture(UsRed, 0xCEEB, 248).Data();
    const QByteArray japanRed = Fixture(JapanRed, 0xCF61, 248).Data();
    const QByteArray unknownRed = code::NoReleaseRom('R')
                                      .Pointer(Route1, Route1Block, PointerTable::RedBlueOffset)
                                      .Block(Route1Block, 25, FullSlots())
                                      .Data();
    // Undefined makes the test copy the release from the source's dump, so those rows send what
    // dump wrote.
    const QJsonValue own(QJsonValue::Undefined);
    QTest::newRow("same release") << japanRed << japanRed << QString() << own;
    QTest::newRow("no release on both") << unknownRed << unknownRed << QString() << own;
    // A bare name, a string rather than the object dump writes, fits an image whose release has
    // that name.
    QTest::newRow("the release by its name alone")
        << usRed << usRed << QString() << QJsonValue("Red");
    // The same bare name against Japanese Red is refused, so the name is checked against the
    // image's release and not only the game.
    QTest::newRow("another release by its name alone")
        << usRed << japanRed
        << "The changes were made from the release Red, but the image is the release Red (Japan)"
        << QJsonValue("Red");
    QTest::newRow("US Red's changes, Japanese Red")
        << usRed << japanRed
        << "The changes were made from the release Red, but the image is the release Red (Japan)"
        << own;
    // Two versions of one game, with different table offsets, are told apart as releases.
    QTest::newRow("Japanese Yellow 1.1's changes, 1.0")
        << Fixture(JapanYellow11, 0xCB88, 249).Data() << Fixture(JapanYellow, 0xCB91, 249).Data()
        << "The changes were made from the release Yellow (Japan 1.1), but the image is the "
           "release Yellow (Japan)"
        << own;
    // A side with no known release is refused against one that has a release, in either direction,
    // each with its own wording.
    QTest::newRow("changes of no release, a release")
        << unknownRed << japanRed
        << "The changes were made from an image of no known release, but the image is the "
           "release Red (Japan)"
        << own;
    QTest::newRow("a release's changes, an image of none")
        << japanRed << unknownRed
        << "The changes were made from the release Red (Japan), but the image is no known release"
        << own;
}

// The game and release of a dump, with one edit, applied to another image: a release other
// than the dump's is refused unless forced, and then the edit goes through the image's table.
void TestCliReleases::applyRefusesAnotherRelease() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    QFETCH(QJsonValue, release);
    QTemporaryDir folder;
    const QString source = WriteRom(folder, from, "source.gb");
    // The changes copy game and release from the source's own dump, so they look like a file dump
    // wrote that was then edited.
    const QJsonObject dump =
        QJsonDocument::fromJson(
            RunCli({"dump", source, "--json", "--map", QString::number(Route1)}).Out.toUtf8())
            .object();
    const QJsonDocument changes(QJsonObject{
        {"game", dump.value("game")},
        {"release", release.isUndefined() ? dump.value("release") : release},
        {"maps", QJsonArray{QJsonObject{{"map", Route1}, {"land", QJsonObject{{"rate", 30}}}}}}});
    const QString json = folder.filePath("changes.json");
    QVERIFY(WriteFileBytes(json, changes.toJson()));
    const QString image = WriteRom(folder, to, "image.gb");
    // Every fixture keeps Route 1's block at Route1Block with the rate as its first byte, so the
    // expected image is the target with that one byte set to 30, whichever table the edit goes
    // through.
    QByteArray edited = to;
    edited[Route1Block] = 30;
    if (message.isEmpty()) {
        QCOMPARE(RunCli({"apply", image, json}).Status, 0);
        QVERIFY(ReadFileBytes(image) == edited);
        return;
    }
    // A refused apply exits 1, prints the release mismatch then the hint about --force, and must
    // leave the image byte for byte as it was; only then is --force tried.
    const Result refused = RunCli({"apply", image, json});
    QCOMPARE(refused.Status, 1);
    QCOMPARE(refused.Err,
             message + "\nThe changes do not fit the image; --force applies them all the same\n");
    QVERIFY(ReadFileBytes(image) == to);
    QCOMPARE(RunCli({"apply", image, json, "--force"}).Status, 0);
    QVERIFY(ReadFileBytes(image) == edited);
}

QTEST_GUILESS_MAIN(TestCliReleases)
#include "tst_cli_releases.moc"
