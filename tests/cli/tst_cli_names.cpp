// The image's own species names through the real program: shown by every command, English on
// request, and taken back, with the English ones, by apply and --ban.
#include "cli_run.h"
#include "named_release_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace corvessa;
using namespace named_release;
using cli_run::Result;
using cli_run::RunCli;

namespace {

// Parses the command's standard output as JSON and returns the first map's land table. Callers
// pass --map so that the first map is Route 1. If the output is not valid JSON, the lookups give
// an empty object and the comparisons that follow fail.
QJsonObject Route1Land(const Result& dump) {
    return QJsonDocument::fromJson(dump.Out.toUtf8())["maps"][0]["land"].toObject();
}

} // namespace

// Qt Test runs each private slot as a test, and feeds each slot the rows from its matching _data
// slot.
class TestCliNames : public QObject {
    Q_OBJECT
  private slots:
    void commandsShowTheImagesNames_data();
    void commandsShowTheImagesNames();
    void applyTakesEitherName_data();
    void applyTakesEitherName();
    void namesOptionRefusesOthers();
    void englishNamesStandInWithANote();
};

void TestCliNames::commandsShowTheImagesNames_data() {
    QTest::addColumn<NamedRelease>("release");
    QTest::addColumn<QString>("pidgey");
    QTest::addColumn<QString>("rattata");
    // For example, "Taubsi" takes 6 columns and "Roucool" takes 7, while "ポッポ" is 3 characters but
    // takes 6 columns.
    QTest::addColumn<int>("columns"); // what pidgey takes in a terminal: a kana takes two
    QTest::newRow("German") << German << "Taubsi"
                            << "Rattfratz" << 6;
    QTest::newRow("French") << French << "Roucool"
                            << "Rattata" << 7;
    QTest::newRow("Japanese") << Japanese << "ポッポ"
                              << "コラッタ" << 6;
}

void TestCliNames::commandsShowTheImagesNames() {
    QFETCH(NamedRelease, release);
    QFETCH(QString, pidgey);
    QFETCH(QString, rattata);
    QFETCH(int, columns);
    // The folder and the image written into it are removed when the test returns.
    QTemporaryDir folder;
    const QString file = WriteRom(folder, Fixture(release));
    const QStringList route1{"--map", QString::number(Route1)};

    const Result json = RunCli(QStringList{"dump", file, "--json"} + route1);
    QCOMPARE(json.Status, 0);
    const QJsonObject land = Route1Land(json);
    // The layout section reports where the species names were read from, and the test pins both
    // fields.
    QCOMPARE(QJsonDocument::fromJson(json.Out.toUtf8())["layout"]["speciesNames"].toObject(),
             (QJsonObject{{"offset", NameTable}, {"source", "code"}}));
    // Both the slots and the chances carry the image's name, with the English name alongside.
    QCOMPARE(land["slots"][0]["name"].toString(), pidgey);
    QCOMPARE(land["slots"][0]["englishName"].toString(), QStringLiteral("Pidgey"));
    QCOMPARE(land["slots"][1]["name"].toString(), rattata);
    QCOMPARE(land["chances"][0]["name"].toString(), pidgey);
    QCOMPARE(land["chances"][0]["englishName"].toString(), QStringLiteral("Pidgey"));

    // With --names english, only the name field switches to English; englishName stays the same.
    const QJsonObject english =
        Route1Land(RunCli(QStringList{"dump", file, "--json", "--names", "english"} + route1));
    QCOMPARE(english["slots"][0]["name"].toString(), QStringLiteral("Pidgey"));
    QCOMPARE(english["slots"][1]["name"].toString(), QStringLiteral("Rattata"));
    QCOMPARE(english["slots"][0]["englishName"].toString(), QStringLiteral("Pidgey"));

    const Result text = RunCli(QStringList{"dump", file} + route1);
    QVERIFY2(text.Out.contains(QStringLiteral("slot 1: level 3, %1\n").arg(pidgey)),
             qPrintable(text.Out));
    // This dump has no --map, so it checks that the whole-image text also uses English names when
    // asked.
    QVERIFY(RunCli({"dump", file, "--names", "english"})
                .Out.contains(QStringLiteral("slot 2: level 4, Rattata\n")));
    const Result chances = RunCli({"chances", file, QString::number(Route1)});
    // The chance column lines up in a terminal whatever the names' script.
    QVERIFY2(chances.Out.contains(
                 QStringLiteral("  %1%2  205/256").arg(pidgey, QString(22 - columns, u' '))),
             qPrintable(chances.Out));
    QVERIFY(RunCli({"chances", file, QString::number(Route1), "--names", "english"})
                .Out.contains(QStringLiteral("  %1").arg("Pidgey", -22)));

    // --ban takes the image's name; the log and its notes name the image's species.
    const Result run = RunCli({"randomize", file, "--seed", "1", "--dry-run", "--log", "-",
                               "--tables", "land", "--ban", pidgey.toLower()});
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Out.contains(QStringLiteral("ban=%1").arg(Pidgey)), qPrintable(run.Out));
    QVERIFY2(run.Out.contains(QStringLiteral("slot 1: level 3 %1 -> ").arg(pidgey)),
             qPrintable(run.Out));
    // There is no --ban here, so slot 1 still holds Pidgey, and the log names it in English.
    const Result englishRun = RunCli({"randomize", file, "--seed", "1", "--dry-run", "--log", "-",
                                      "--tables", "land", "--names", "english"});
    QVERIFY2(englishRun.Out.contains(QStringLiteral("slot 1: level 3 Pidgey -> ")),
             qPrintable(englishRun.Out));
}

void TestCliNames::applyTakesEitherName_data() {
    QTest::addColumn<NamedRelease>("release");
    QTest::addColumn<QString>("typed");     // Clefairy's image name, as a user may type it
    QTest::addColumn<QStringList>("shown"); // Pidgey, Rattata and Clefairy as the image names them
    QTest::newRow("German") << German << "piepi" << QStringList{"Taubsi", "Rattfratz", "Piepi"};
    // "MELOFEE" must still match "Mélofée", so name matching ignores both case and accents.
    QTest::newRow("French, without its accents")
        << French << "MELOFEE" << QStringList{"Roucool", "Rattata", "Mélofée"};
    QTest::newRow("Japanese") << Japanese << "ピッピ"
                              << QStringList{"ポッポ", "コラッタ", "ピッピ"};
}

// Slot 0 by the image's name, slot 1 by the English one: exactly their two species bytes
// change, and the first dump, with both names of the species it held, writes them back.
void TestCliNames::applyTakesEitherName() {
    QFETCH(NamedRelease, release);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    QTemporaryDir folder;
    // Two copies are written: original stays untouched for diff, and file is the one that apply
    // changes.
    const QByteArray before = Fixture(release);
    const QString original = WriteRom(folder, before, "original.gb");
    const QString file = WriteRom(folder, before);
    const QString dumped = folder.filePath("dump.json");
    // The dump is taken before any change, so it records the image's starting species.
    QVERIFY(WriteFileBytes(dumped, RunCli({"dump", file, "--json"}).Out.toUtf8()));
    const QString changes = folder.filePath("changes.json");
    const QJsonObject land{
        {"slots", QJsonArray{QJsonObject{{"name", typed}}, QJsonObject{{"name", "Pidgey"}}}}};
    const QJsonObject route1{{"map", Route1}, {"land", land}};
    QVERIFY(
        WriteFileBytes(changes, QJsonDocument(QJsonObject{{"maps", QJsonArray{route1}}}).toJson()));

    const Result apply = RunCli({"apply", file, changes});
    QCOMPARE(apply.Err, QString());
    QCOMPARE(apply.Status, 0);
    QByteArray expected = before;
    // Only the species bytes at Route1Block + 2 and + 4 may differ, since the whole file is
    // compared. Slot 0 becomes Clefairy and slot 1 becomes Pidgey.
    expected[Route1Block + 2] = char(names::CodeOf(Clefairy));
    expected[Route1Block + 4] = char(names::CodeOf(Pidgey));
    QCOMPARE(ReadFileBytes(file), expected);
    const Result diff = RunCli({"diff", original, file});
    // diff numbers slots from 1. Slot 1 goes from Pidgey to Clefairy and slot 2 from Rattata to
    // Pidgey, each shown in the image's own names.
    QCOMPARE(diff.Out, QStringLiteral("Map 12 \"Route 1\"\n"
                                      "  land slot 1: level 3, %1 -> level 3, %3\n"
                                      "  land slot 2: level 4, %2 -> level 4, %1\n")
                           .arg(shown[0], shown[1], shown[2]));
    QVERIFY(RunCli({"diff", original, file, "--names", "english"})
                .Out.contains("land slot 1: level 3, Pidgey -> level 3, Clefairy\n"));

    const Result back = RunCli({"apply", file, dumped});
    QCOMPARE(back.Err, QString());
    QCOMPARE(back.Status, 0);
    // Applying the earlier dump must restore every byte, so it must accept names that carry both
    // the image and English forms.
    QCOMPARE(ReadFileBytes(file), before);
}

void TestCliNames::namesOptionRefusesOthers() {
    QTemporaryDir folder;
    const QString file = WriteRom(folder, Fixture(German));
    const Result dump = RunCli({"dump", file, "--names", "german"});
    // An unknown --names value makes dump exit with status 1 and list the accepted values.
    QCOMPARE(dump.Status, 1);
    QVERIFY2(dump.Err.startsWith("Unknown --names \"german\": image or english\n"),
             qPrintable(dump.Err));
    // diff rejects the same bad value with status 2, and the test pins that different code.
    QCOMPARE(RunCli({"diff", file, file, "--names", "german"}).Status, 2);
}

// A German image whose name table holds no text: the English names, and the dump says why.
void TestCliNames::englishNamesStandInWithANote() {
    QTemporaryDir folder;
    QByteArray rom = Fixture(German);
    // Zeroing all 1900 bytes of the name table leaves no readable character in it. The dump then
    // falls back to English names and adds a note counting the unreadable bytes.
    rom.replace(NameTable, 1900, QByteArray(1900, '\0'));
    const QString file = WriteRom(folder, rom);
    const Result dump = RunCli({"dump", file, "--map", QString::number(Route1)});
    QCOMPARE(dump.Status, 0);
    QVERIFY2(dump.Out.startsWith("Game: Red (Europe)\nNote: English names: the name table at "
                                 "$2C000 is not text: 1900 of 1900 bytes are no character\n"),
             qPrintable(dump.Out));
    QVERIFY(dump.Out.contains("slot 1: level 3, Pidgey\n"));
    // Asked for, the English names need no note; read, the image's names need none either.
    QVERIFY(!RunCli({"dump", file, "--names", "english"}).Out.contains("Note:"));
    // An untouched German image, written under a second name, reads its own names and shows no
    // note.
    QVERIFY(!RunCli({"dump", WriteRom(folder, Fixture(German), "named.gb")}).Out.contains("Note:"));
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestCliNames)
#include "tst_cli_names.moc"
