/*
 * Tests the command-line tool end to end on species: how dumps name them, how `apply` takes them
 * by name or code, how `randomize` draws them, and how code 0 is handled. Each test builds an
 * image with the fixture builders and writes it into a QTemporaryDir. It then runs the tool
 * through RunCli and checks its exit status, its text or JSON output, or its stderr. Several tests
 * apply changes to the file in place and then dump that same file, so the apply has to succeed
 * before the later dump can see its result.
 */
#include "cli_run.h"
#include "dex_hack_fixture.h"
#include "hack_fixture.h"
#include "layout/release.h"
#include "release_fixture.h"
#include "rod_fixture.h"
#include "species/species_set.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <set>

using cli_run::Result;
using cli_run::RunCli;

namespace {

// Runs `dump --json` and parses stdout without checking the status. If the run fails, fromJson
// gives a null document whose object() is empty, so the failure shows up later as a mismatched
// comparison and not here.
QJsonObject DumpJson(const QString& rom) {
    const Result dump = RunCli({"dump", rom, "--json"});
    return QJsonDocument::fromJson(dump.Out.toUtf8()).object();
}

QJsonArray Route1Slots(const QString& rom) {
    // Takes the element at position hack::Route1 of the maps array, so it relies on the dump
    // listing maps in order from map 0.
    return DumpJson(rom)["maps"][hack::Route1]["land"]["slots"].toArray();
}

// Every call writes the same changes.json, so a later call overwrites the file an earlier call
// left in the folder.
QString WriteChanges(const QTemporaryDir& folder, const QByteArray& json) {
    const QString name = folder.filePath("changes.json");
    WriteFileBytes(name, json);
    return name;
}

// A change of Route 1's first land slot.
QByteArray FirstSlot(const QByteArray& slot, int map = hack::Route1) {
    // The slot text is spliced in raw, so it may hold several comma-separated objects, which
    // change slots 1, 2, … in order. FirstSlot(R"({"name": "Pidgey"})", 1) gives {"maps": [{"map":
    // 1, "land": {"slots": [{"name": "Pidgey"}]}}]}.
    return R"({"maps": [{"map": )" + QByteArray::number(map) + R"(, "land": {"slots": [)" + slot +
           "]}}]}";
}

// Pidgey's name in each release's own table, as stored: none of them is the English one.
QString OwnPidgey(corvessa::Charset charset) {
    // The Japanese charset gets its own spelling, and every other charset gets the same single
    // spelling.
    return charset == corvessa::Charset::Japanese ? QStringLiteral("ポッポ")
                                                  : QStringLiteral("PIEPVOGEL");
}

// An image laid out at a release's offsets: its header, its wild table with a Pidgey on Route
// 1, a member's own rods, and its names of NameLength bytes at its MonsterNames. With
// nameReads, its GetMonName reads them too, and two more such reads lead elsewhere, as in the
// German Red.
QByteArray ReleaseFixture(const corvessa::Release& row, bool nameReads) {
    const corvessa::ReleaseOffsets& at = row.Labels;
    const qint32 names = at.MonsterNames;
    // The image is at least 0x40000 bytes, or else one bank past the bank holding the end of 190
    // names. For example, names at 0x7F000 with NameLength 10 end at 0x7F76C, which rounds down to
    // 0x7C000; adding 0x4000 gives 0x80000.
    const qsizetype size =
        std::max<qsizetype>(0x40000, (names + 190 * row.NameLength) / 0x4000 * 0x4000 + 0x4000);
    const FixtureHeader header{row.Header.Title, row.Header.Maker, row.Header.CartridgeType,
                               row.Header.Destination, row.Header.Version};
    RomBuilder rom = ReleaseRom(header, at.WildDataPointers, row.WildEndMap, size);
    // The encounter block sits past the two-byte pointers of maps 0 through WildEndMap, plus 4
    // bytes. With WildEndMap 248 that is 2 * 249 + 4 = 502 bytes past the pointer table.
    const qint32 block = at.WildDataPointers + 2 * (row.WildEndMap + 1) + 4;
    // Pidgey is looked up by dex number 16, the same key WriteNames uses below, so the slot's code
    // and the stored name refer to the same species.
    const quint8 pidgey = quint8(names::CodeOf(16));
    rom.Pointer(hack::Route1, block, at.WildDataPointers)
        .Block(block, 25, std::vector<corvessa::EncounterSlot>(10, {3, pidgey}));
    bool member = false;
    // The row counts as a member only when it is not a family itself and a different family row
    // matches its title, cartridge type, destination and version. Only members get the Red/Blue
    // rods.
    for (const corvessa::Release& other : corvessa::Releases())
        member =
            member || (other.Family && &other != &row && other.Header.Title == row.Header.Title &&
                       other.Header.CartridgeType == row.Header.CartridgeType &&
                       other.Header.Destination == row.Header.Destination &&
                       other.Header.Version == row.Header.Version && !row.Family);
    if (member)
        rods::PutRedBlueRods(rom, row.Rods);
    // Names are written into the byte copy after the builder's work is done, so nothing the
    // builder writes can cover them.
    QByteArray bytes = rom.Data();
    const corvessa::Charset charset = corvessa::CharsetFor(QString(row.Language), row.NameLength);
    names::WriteNames(bytes, names, {{16, OwnPidgey(charset)}}, row.NameLength, charset);
    if (nameReads) {
        const bool japanese = charset == corvessa::Charset::Japanese;
        // The first planted routine reads the release's own name table. The two at 0x3080 and
        // 0x3100 read other offsets, and the dump must still report MonsterNames with source
        // "code".
        names::PutMonNameCode(bytes, 0x3000, names, row.NameLength, japanese);
        names::PutMonNameCode(bytes, 0x3080, 0x3C000, row.NameLength, japanese);
        names::PutMonNameCode(bytes, 0x3100, 0x3A000, row.NameLength, japanese);
    }
    return bytes;
}

} // namespace

// A hack with species of its own, and code 0, through the real corvessa-cli.
class TestCliSpecies : public QObject {
    Q_OBJECT
  private slots:
    void releasesShowTheirOwnNames_data();
    void releasesShowTheirOwnNames();
    void dumpNamesTheHacksOwnSpecies();
    void applyWritesTheHacksOwnCodes();
    void randomizeDrawsTheHacksOwnSpecies();
    void setThatDoesNotHoldFallsBackWithANote();
    void hackWithoutNamesSaysWhy();
    void hackFontSignsAtOtherBytes();
    void nidoranSignsTyped();
    void codeZeroRefused_data();
    void codeZeroRefused();
    void slotOfCodeZeroReplaced();
};

// Each row carries the release's index in Releases(), counted before families are skipped, so the
// test can index Releases() directly. Every cartridge gives two rows: with and without the planted
// name reads.
void TestCliSpecies::releasesShowTheirOwnNames_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("nameReads");
    int rows = 0;
    for (const corvessa::Release& release : corvessa::Releases()) {
        const int row = rows++;
        if (release.Family)
            continue;
        for (bool reads : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                release.Name,
                reads ? QStringLiteral("read by its code") : QStringLiteral("at its offset"))))
                << row << reads;
    }
    // rows counts families too, so this check fails whenever a release is added or removed, which
    // keeps the data rows in step with the table.
    QCOMPARE(rows - 2, 19); // every cartridge, the two families aside
}

// Without a symbol file, each cartridge shows the names of its own table: at the release's
// offset, and where its code reads them among other places, through the code, at that offset.
void TestCliSpecies::releasesShowTheirOwnNames() {
    QFETCH(int, row);
    QFETCH(bool, nameReads);
    const corvessa::Release& release = corvessa::Releases()[size_t(row)];
    QVERIFY(release.Labels.MonsterNames != 0);
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, ReleaseFixture(release, nameReads), "cartridge.gb");
    const QJsonObject dump = DumpJson(rom);
    QCOMPARE(dump["release"]["name"].toString(), QString(release.Name));
    const QJsonObject names = dump["layout"]["speciesNames"].toObject();
    QCOMPARE(names["offset"].toInt(), release.Labels.MonsterNames);
    // The offset is the same either way; only the reported source tells whether the planted
    // GetMonName reads were followed.
    QCOMPARE(names["source"].toString(), nameReads ? "code" : "release");
    const corvessa::Charset charset =
        corvessa::CharsetFor(QString(release.Language), release.NameLength);
    // The expected name is the release's own stored Pidgey as WrittenName renders it for that
    // charset, never the English spelling.
    const QString expected = corvessa::WrittenName(OwnPidgey(charset), charset);
    QCOMPARE(dump["maps"][hack::Route1]["land"]["slots"][0]["name"].toString(), expected);
    const Result text = RunCli({"dump", rom, "--map", "12"});
    QVERIFY2(!text.Out.contains("Note:"), qPrintable(text.Out));
}

void TestCliSpecies::dumpNamesTheHacksOwnSpecies() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, dex_hack::DexHack(), "hack.gb");
    const Result text = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(text.Status, 0);
    QVERIFY2(text.Out.contains("level 3, Pidgey\n") && text.Out.contains("level 4, Rattata\n"),
             qPrintable(text.Out));
    QVERIFY2(!text.Out.contains("Nidoqueen") && !text.Out.contains("no species"),
             qPrintable(text.Out));
    QVERIFY2(!text.Out.contains("Note:"), qPrintable(text.Out));

    const QJsonObject dump = DumpJson(rom);
    // The hack's own evolution table is reported, and slot 0 carries the hack's own species number
    // for Pidgey, with the same name for both name and englishName.
    QCOMPARE(dump["layout"]["evolutions"]["offset"].toInt(), dex_hack::Evolutions);
    const QJsonObject first = dump["maps"][hack::Route1]["land"]["slots"][0].toObject();
    QCOMPARE(first["species"].toInt(), dex_hack::Pidgey);
    QCOMPARE(first["name"].toString(), "Pidgey");
    QCOMPARE(first["englishName"].toString(), "Pidgey");
}

void TestCliSpecies::applyWritesTheHacksOwnCodes() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, dex_hack::DexHack(), "hack.gb");
    // Its own dump goes back unchanged.
    const Result dump = RunCli({"dump", rom, "--json"});
    const QString own = folder.filePath("own.json");
    WriteFileBytes(own, dump.Out.toUtf8());
    // A round trip: applying the image's own unedited dump must be accepted.
    const Result same = RunCli({"apply", rom, own});
    QVERIFY2(same.Status == 0, qPrintable(same.Err));

    const QString changes = WriteChanges(
        folder, FirstSlot(R"({"name": "Slowpoke"}, {"name": "Kodaking"}, {"name": "koda152"})"));
    const Result applied = RunCli({"apply", rom, changes});
    QVERIFY2(applied.Status == 0, qPrintable(applied.Err));
    const QJsonArray route1 = Route1Slots(rom);
    QCOMPARE(route1[0]["species"].toInt(), dex_hack::Slowpoke);
    QCOMPARE(route1[1]["species"].toInt(), dex_hack::Kodaking);
    QCOMPARE(route1[1]["name"].toString(), "Kodaking");
    // Its own species' English name is the image's.
    QCOMPARE(route1[1]["englishName"].toString(), "Kodaking");
    QCOMPARE(route1[2]["species"].toInt(), dex_hack::Kodamon);
    // For a species that only the hack has, englishName is the name stored in the image.
    QCOMPARE(route1[2]["englishName"].toString(), dex_hack::Name(dex_hack::Kodamon));
}

void TestCliSpecies::randomizeDrawsTheHacksOwnSpecies() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, dex_hack::DexHack(), "hack.gb");
    std::set<int> drawn;
    // Six seeds are run and the Route 1 species codes of all outputs are gathered into one set.
    for (int seed = 1; seed <= 6; ++seed) {
        const QString out = folder.filePath(QStringLiteral("out%1.gb").arg(seed));
        const Result run = RunCli({"randomize", rom, "-o", out, "--seed", QString::number(seed),
                                   "--no-legendaries", "--ban", "Kodaking,koda154"});
        QVERIFY2(run.Status == 0, qPrintable(run.Err));
        for (const QJsonValue slot : Route1Slots(out))
            drawn.insert(slot["species"].toInt());
    }
    // Every drawn code lies in 1..dex_hack::Species, is not legendary, and is neither banned
    // species; banning "koda154" is checked as code 154.
    for (int code : drawn) {
        QVERIFY2(code >= 1 && code <= dex_hack::Species, qPrintable(QString::number(code)));
        QVERIFY2(!corvessa::SpeciesSet().IsLegendary(code), qPrintable(QString::number(code)));
        QVERIFY(code != dex_hack::Kodaking && code != 154);
    }
    // At least one code above 190 must appear across the six seeds, so draws reach the hack's
    // higher codes.
    QVERIFY(std::any_of(drawn.begin(), drawn.end(), [](int code) { return code > 190; }));

    // Similar strength, type themes and the evolution options read the hack's own tables.
    for (const QStringList& options :
         {QStringList{"--similar-strength", "--type-themes"}, QStringList{"--same-stage"},
          QStringList{"--evolve-by-level"}}) {
        // Each option set only has to exit with status 0; all three runs write over the same x.gb.
        const Result run = RunCli(
            QStringList{"randomize", rom, "-o", folder.filePath("x.gb"), "--seed", "3"} + options);
        QVERIFY2(run.Status == 0, qPrintable(options.join(' ') + ": " + run.Err));
    }
}

void TestCliSpecies::setThatDoesNotHoldFallsBackWithANote() {
    // Base stats for the cartridges' 151 only: the hack's 254 do not hold.
    QByteArray bytes = dex_hack::DexHack();
    // Each base-stats record is 28 bytes, and dex d's record starts at Stats + 28 * (d - 1). Dex
    // 152 therefore starts at Stats + 4228, and its first byte is zeroed for every species past
    // 151.
    for (int dex = 152; dex <= dex_hack::Species; ++dex)
        bytes[dex_hack::Stats + 28 * (dex - 1)] = 0;
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, bytes, "hack.gb");
    const Result text = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(text.Status, 0);
    QVERIFY2(text.Out.contains("Note: The image's Pokédex order gives 254 species, but its base "
                               "stats hold no 254 species; its species are read as the "
                               "cartridges'\n"),
             qPrintable(text.Out));
}

void TestCliSpecies::hackWithoutNamesSaysWhy() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, hack::HackOfRed(), "hack.gb");
    const Result text = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(text.Status, 0);
    // The note has to start on its own line, so the match includes the newline before it.
    QVERIFY2(text.Out.contains("\nNote: English names: "), qPrintable(text.Out));
}

void TestCliSpecies::hackFontSignsAtOtherBytes() {
    // The hack's font has ♀ at 0xF3 and ♂ at 0xF4, where the US font has "/" and ",".
    QByteArray bytes = dex_hack::DexHack();
    // Dex 29 and 32 become "NIDO" followed by the hack's sign byte, written as 10-byte name
    // entries.
    for (const auto& [dex, sign] : {std::pair{29, 0xF3}, std::pair{32, 0xF4}}) {
        QByteArray name = corvessa::EncodeText(corvessa::Charset::English, u"NIDO");
        name.append(char(sign));
        names::WriteEntry(bytes, dex_hack::Names, dex, name, 10);
    }
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, bytes, "hack.gb");
    const QString changes =
        WriteChanges(folder, FirstSlot(R"({"name": "Nido♂"}, {"name": "nido♀"})"));
    const Result applied = RunCli({"apply", rom, changes});
    QVERIFY2(applied.Status == 0, qPrintable(applied.Err));
    const QJsonArray route1 = Route1Slots(rom);
    QCOMPARE(route1[0]["species"].toInt(), 32);
    QCOMPARE(route1[0]["name"].toString(), "Nido♂");
    // name follows the image's spelling and case, while englishName stays the cartridge's English
    // name.
    QCOMPARE(route1[1]["name"].toString(), "Nido♀");
    QCOMPARE(route1[1]["englishName"].toString(), "Nidoran(F)");
}

void TestCliSpecies::nidoranSignsTyped() {
    // On a US cartridge, as players write them.
    QTemporaryDir folder;
    // A plain Red image with one full land table for map 1 at 0xD300.
    RomBuilder red('R', 0x10000);
    red.Pointer(1, 0xD300).Block(0xD300, 25, FullSlots());
    const QString rom = WriteRom(folder, red, "red.gb");
    const QString changes = WriteChanges(
        folder,
        FirstSlot(R"({"level": 5, "name": "Nidoran♂"}, {"level": 5, "name": "NIDORAN♀"})", 1));
    const Result applied = RunCli({"apply", rom, changes});
    QVERIFY2(applied.Status == 0, qPrintable(applied.Err));
    const QJsonArray route1 = DumpJson(rom)["maps"][1]["land"]["slots"].toArray();
    QCOMPARE(route1[0]["name"].toString(), "Nidoran(M)");
    QCOMPARE(route1[1]["name"].toString(), "Nidoran(F)");
    // The ban list also accepts the sign spelling and must exit with status 0.
    const Result banned = RunCli(
        {"randomize", rom, "-o", folder.filePath("out.gb"), "--seed", "1", "--ban", "Nidoran♂"});
    QVERIFY2(banned.Status == 0, qPrintable(banned.Err));
}

void TestCliSpecies::codeZeroRefused_data() {
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("message");
    // The rows cover four ways to ask for code 0: as a number, as a number next to a name, as a
    // name, and as an englishName. Messages are matched as substrings of stderr.
    QTest::newRow("species 0") << QByteArray(R"({"species": 0})")
                               << "slot 1, species: 0 is no species: code 0 is the glitch "
                                  "Missingno, which Corvessa does not write";
    QTest::newRow("species 0 by name")
        << QByteArray(R"({"species": 0, "name": "Missingno"})")
        << "slot 1, species: 0 is no species: code 0 is the glitch Missingno";
    QTest::newRow("Missingno") << QByteArray(R"({"name": "Missingno"})")
                               << "\"Missingno\" is no species: code 0 is the glitch Missingno";
    QTest::newRow("MISSINGNO.") << QByteArray(R"({"englishName": "MISSINGNO."})")
                                << "\"MISSINGNO.\" is no species: code 0 is the glitch Missingno";
}

void TestCliSpecies::codeZeroRefused() {
    QFETCH(QByteArray, slot);
    QFETCH(QString, message);
    QTemporaryDir folder;
    RomBuilder red('R', 0x10000);
    red.Pointer(1, 0xD300).Block(0xD300, 25, FullSlots());
    const QString rom = WriteRom(folder, red, "red.gb");
    const Result applied = RunCli({"apply", rom, WriteChanges(folder, FirstSlot(slot, 1))});
    // A refused change exits with status 1, and the comparison below requires the file to be byte
    // for byte the image that was written.
    QCOMPARE(applied.Status, 1);
    QVERIFY2(applied.Err.contains(message), qPrintable(applied.Err));
    QCOMPARE(ReadFileBytes(rom), red.Data());
}

void TestCliSpecies::slotOfCodeZeroReplaced() {
    QTemporaryDir folder;
    RomBuilder red('R', 0x10000);
    // One slot of level 5 with species code 0.
    red.Pointer(1, 0xD300).Block(0xD300, 25, {{5, 0}});
    const QString rom = WriteRom(folder, red, "red.gb");
    const Result text = RunCli({"dump", rom, "--map", "1"});
    QVERIFY2(text.Out.contains("level 5, code 0 (no species)\n"), qPrintable(text.Out));
    QVERIFY2(!text.Out.contains("Missingno"), qPrintable(text.Out));
    const QJsonObject slot = DumpJson(rom)["maps"][1]["land"]["slots"][0].toObject();
    // A slot of code 0 has a JSON null name, and the text dump shows it as "code 0 (no species)",
    // never as Missingno.
    QVERIFY(slot["name"].isNull());
    // Its dump goes back as it is, and a species replaces it.
    const Result same = RunCli({"apply", rom,
                                WriteChanges(folder, FirstSlot(R"({"level": 5, )"
                                                               R"("species": 0, )"
                                                               R"("name": null})",
                                                               1))});
    // Unlike the refused rows, species 0 with a null name is accepted here.
    QVERIFY2(same.Status == 0, qPrintable(same.Err));
    const Result applied =
        RunCli({"apply", rom, WriteChanges(folder, FirstSlot(R"({"name": "Pidgey"})", 1))});
    QVERIFY2(applied.Status == 0, qPrintable(applied.Err));
    // Naming a species in that slot replaces code 0.
    QCOMPARE(DumpJson(rom)["maps"][1]["land"]["slots"][0]["name"].toString(), "Pidgey");
}

// Runs the tests under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliSpecies)
#include "tst_cli_species.moc"
