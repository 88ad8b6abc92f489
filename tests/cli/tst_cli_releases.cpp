// The command line on each kind of release: what it shows and where it reads.
#include "diff.h"
#include "dump_json.h"
#include "dump_text.h"
#include "release_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace corvessa;
using namespace release_headers;

namespace {

constexpr int Route1 = 12;
constexpr qint32 Route1Block = 0xD300;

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
};

void TestCliReleases::dumpShowsTheRelease_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QJsonValue>("release");
    QTest::addColumn<QString>("gameLine");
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
    QTest::newRow("no release")
        << RomBuilder('Y').Pointer(Route1, Route1Block, 0xCB95).Block(Route1Block, 25).Data()
        << "Yellow" << QJsonValue(QJsonValue::Null) << "Game: Yellow";
}

// "release" stands beside "game" in the JSON, the text names the release as the window does,
// and Route 1 is read through the release's own table.
void TestCliReleases::dumpShowsTheRelease() {
    QFETCH(QByteArray, rom);
    QFETCH(QString, game);
    QFETCH(QJsonValue, release);
    QFETCH(QString, gameLine);
    RomImage image;
    image.SetData(rom);
    const QJsonObject json = DumpJson(image, Route1).object();
    QCOMPARE(json.value("game").toString(), game);
    QCOMPARE(json.value("release"), release);
    QCOMPARE(json.value("maps")[0]["offset"].toInteger(), Route1Block);
    QCOMPARE(json.value("maps")[0]["land"]["rate"].toInt(), 25);
    const QStringList text = DumpText(image, Route1).split('\n');
    QCOMPARE(text.first(), gameLine);
    QVERIFY(text.contains(QStringLiteral("  Land at $D300: rate 25")));
}

// Two releases of one game with the same tables differ only in the release.
void TestCliReleases::diffNamesBothReleases() {
    RomImage japan;
    japan.SetData(Fixture(JapanRed, 0xCF61, 248).Data());
    RomImage us;
    us.SetData(Fixture(UsRed, 0xCEEB, 248).Data());
    // Their headers and pointer tables differ, outside every table.
    QCOMPARE(DiffText(japan, us), "Game: Red (Japan) -> Red\n"
                                  "Outside the tables: 617 bytes differ, the first at $0147\n");
}

QTEST_GUILESS_MAIN(TestCliReleases)
#include "tst_cli_releases.moc"
