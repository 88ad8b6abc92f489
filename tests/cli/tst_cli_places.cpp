// Hacks of other shapes through the real corvessa-cli: each rod found on its own, the maps named
// from the image's Town Map, and only the maps the image holds.
#include "cli_run.h"
#include "fishing_hack_fixture.h"
#include "town_map_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using cli_run::Result;
using cli_run::RunCli;

namespace {

QJsonObject DumpOf(const QString& rom) {
    const Result run = RunCli({"dump", rom, "--json"});
    return QJsonDocument::fromJson(run.Out.toUtf8()).object();
}

RomBuilder RenumberedHack() {
    RomBuilder rom = hack::HackOfRed();
    town_map::PutTownMap(rom);
    return rom;
}

} // namespace

class TestCliPlaces : public QObject {
    Q_OBJECT
  private slots:
    void eachRodAlone_data();
    void eachRodAlone();
    void mapsNamedByTheTownMap();
    void onlyTheImagesMaps();
};

void TestCliPlaces::eachRodAlone_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("notFound");
    QTest::addColumn<int>("fishingMap");
    QTest::newRow("Red, its own Old Rod")
        << fishing_hack::RedWithOwnOldRod().Data()
        << QStringList{"Old Rod: not found (its code reads no Old Rod in the cartridges' layout; "
                       "none holds at its release's offset $E253)\n",
                       "Good Rod at $E27F: level 10, Goldeen; level 10, Poliwag\n",
                       "  Super Rod at $E9A0:\n    entry 1: level 15, Psyduck\n"}
        << QStringList{"oldRod"} << 23;
    QTest::newRow("Yellow, its own Old and Good Rod, the cartridge's Super Rod records")
        << fishing_hack::YellowWithOwnOldAndGoodRod().Data()
        << QStringList{"Old Rod: not found (its code reads no Old Rod in the cartridges' layout; "
                       "none holds at its release's offset $E100)\n",
                       "Good Rod: not found (its code reads no Good Rod in the cartridges' "
                       "layout; none holds at its release's offset $E12C)\n",
                       "  Super Rod at $F5EE3:\n    entry 1: level 15, Psyduck\n"}
        << QStringList{"oldRod", "goodRod"} << 23;
}

// A rod that cannot be read is never "none": the others are shown, and it is named with why.
void TestCliPlaces::eachRodAlone() {
    QFETCH(QByteArray, image);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notFound);
    QFETCH(int, fishingMap);
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, image, "hack.gb");
    const Result text = RunCli({"dump", rom});
    QCOMPARE(text.Status, 0);
    for (const QString& line : lines)
        QVERIFY2(text.Out.contains(line), qPrintable(text.Out));
    QVERIFY2(!text.Out.contains("Old Rod: none") && !text.Out.contains("Good Rod: none"),
             qPrintable(text.Out));

    const QJsonObject dump = DumpOf(rom);
    for (const QString& rod : notFound) {
        QCOMPARE(dump[rod]["present"].toBool(), false);
        QVERIFY(dump[rod]["notFound"].toString().startsWith("its code reads no "));
        QVERIFY(dump["layout"][rod].isNull());
    }
    const QJsonObject lake = dump["maps"][fishingMap]["superRod"].toObject();
    QCOMPARE(lake["present"].toBool(), true);
    QVERIFY(!lake.contains("notFound"));
    QCOMPARE(lake["slots"][0]["name"].toString(), "Psyduck");
    QCOMPARE(dump["layout"]["superRod"]["source"].toString(), "code");

    // Its chances name it too, and an edit of it says why it cannot be made.
    const Result chances = RunCli({"chances", rom, QString::number(fishingMap)});
    QCOMPARE(chances.Status, 0);
    QVERIFY2(chances.Out.contains(lines.first()), qPrintable(chances.Out));
    const QString changes = folder.filePath("changes.json");
    QVERIFY(WriteFileBytes(changes, R"({"maps": [], "oldRod": {"species": 1, "level": 9}})"));
    const Result apply = RunCli({"apply", rom, changes});
    QCOMPARE(apply.Status, 1);
    QVERIFY2(apply.Err.contains("oldRod: not found (its code reads no Old Rod"),
             qPrintable(apply.Err));
}

// Without a symbol file, the renumbered hack names its maps from its own Town Map: an outdoor
// map plainly, an indoor one with its number, and one past the Town Map's ranges by number.
void TestCliPlaces::mapsNamedByTheTownMap() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, RenumberedHack(), "hack.gb");
    const Result text = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(text.Status, 0);
    QVERIFY2(text.Out.contains("\nMap 12 \"Route 1\": pointer 24576, offset $42000\n"),
             qPrintable(text.Out));
    const QJsonArray maps = DumpOf(rom)["maps"].toArray();
    const QList<std::pair<int, QString>> names = {{0, "Pallet Town"},
                                                  {1, "Viridian City"},
                                                  {12, "Route 1"},
                                                  {37, "Route 26"},
                                                  {38, "Pallet Town (map 38)"},
                                                  {41, "Viridian Forest (map 41)"},
                                                  {189, "Viridian Forest (map 189)"},
                                                  {190, "Map 190"}};
    for (const auto& [map, name] : names)
        QCOMPARE(maps[map]["name"].toString(), name);

    // On a cartridge nothing changes, Town Map or not.
    RomBuilder cartridge('R', hack::Size);
    town_map::PutTownMap(cartridge);
    const QString red = WriteRom(folder, cartridge, "red.gb");
    QCOMPARE(DumpOf(red)["maps"][12]["name"].toString(), "Route 1");
    QCOMPARE(DumpOf(red)["maps"][41]["name"].toString(), "Viridian Pokémon Center");
}

// The hack's table holds 200 maps: the dump lists those, a cartridge its 255.
void TestCliPlaces::onlyTheImagesMaps() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, RenumberedHack(), "hack.gb");
    const QJsonObject dump = DumpOf(rom);
    QCOMPARE(dump["mapCount"].toInt(), hack::Maps);
    QCOMPARE(dump["maps"].toArray().size(), hack::Maps);
    const Result text = RunCli({"dump", rom});
    QVERIFY2(text.Out.contains("\nMap 199 \"Map 199\"") && !text.Out.contains("\nMap 200 "),
             qPrintable(text.Out.right(400)));

    const QString red = WriteRom(folder, RomBuilder('R'), "red.gb");
    QCOMPARE(DumpOf(red)["maps"].toArray().size(), 255);
}

QTEST_GUILESS_MAIN(TestCliPlaces)
#include "tst_cli_places.moc"
