/*
 * Runs the built corvessa-cli program on a hack whose wild tables hold seven slots instead of ten.
 * It checks that dump, chances, apply, diff and randomize all follow the image's own slot count
 * and chance table. Each test writes the hack into a temporary folder, runs commands through
 * RunCli, and checks the exit status, the printed text and the bytes on disk. Differing and
 * InSlots compare images byte by byte to prove that a command touched only slot bytes. The last
 * test gives the hack a ten-entry chance table and expects every command to refuse it.
 */
#include "cli_run.h"
#include "seven_slot_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using cli_run::Result;
using cli_run::RunCli;

namespace {

// Only the shorter array's length is compared, so bytes added or cut at the end are not reported.
QList<qint32> Differing(const QByteArray& a, const QByteArray& b) {
    QList<qint32> offsets;
    for (qint32 i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            offsets << i;
    }
    return offsets;
}

// Whether offset is a level or species byte of one of the hack's three seven-slot tables.
bool InSlots(qint32 offset) {
    for (qint32 table : {sevenslot::Route1Land, sevenslot::Route1Water, sevenslot::Route2Land}) {
        if (offset > table && offset < table + sevenslot::TableSize)
            return true;
    }
    return false;
}

} // namespace

// A hack whose tables hold seven slots, through the real corvessa-cli.
class TestCliSlots : public QObject {
    Q_OBJECT
  private slots:
    void dumpShowsSevenSlots();
    void jsonGivesTheCountAndTheChances();
    void chancesAreTheImagesOwn();
    void applyWritesExactlyItsBytes();
    void tooManySlotsRefusedWithTheirLine();
    void randomizeKeepsToTheSlots();
    void disagreeingCountsRefused();
};

void TestCliSlots::dumpShowsSevenSlots() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, sevenslot::SevenSlotHack().Data(), "hack.gb");
    // --map 12 limits the dump to Route 1, whose two table offsets and slot numbering the expected
    // text pins down.
    const Result run = RunCli({"dump", rom, "--map", "12"});
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Out.contains("  Land at $42000: rate 25\n    slot 1: level 3, "),
             qPrintable(run.Out));
    QVERIFY2(run.Out.contains("    slot 7: level 6, "), qPrintable(run.Out));
    // The water table lies right behind the seven land slots, not ten.
    QVERIFY2(run.Out.contains("  Water at $4200F: rate 3\n"), qPrintable(run.Out));
    QVERIFY2(run.Out.contains("    slot 7: level 35, "), qPrintable(run.Out));
    // Slots are numbered 1 to 7, so neither an eighth slot nor a slot 0 may appear.
    QVERIFY(!run.Out.contains("slot 8"));
    QVERIFY(!run.Out.contains("slot 0"));
}

void TestCliSlots::jsonGivesTheCountAndTheChances() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, sevenslot::SevenSlotHack().Data(), "hack.gb");
    const Result run = RunCli({"dump", rom, "--json"});
    QCOMPARE(run.Status, 0);
    const QJsonObject dump = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    QCOMPARE(dump["slotCount"].toInt(), 7);
    // The seven chances are read from the image and sum to 256: 51 + 51 + 39 + 39 + 26 + 25 + 25.
    QCOMPARE(dump["slotChances"].toArray(), (QJsonArray{51, 51, 39, 39, 26, 25, 25}));
    const QJsonObject place = dump["layout"]["slotChances"].toObject();
    // The layout records where the chance table was found and that its source is code.
    QCOMPARE(place["offset"].toInt(), sevenslot::Chances);
    QCOMPARE(place["source"].toString(), QStringLiteral("code"));
    const QJsonObject route1 = dump["maps"][sevenslot::Route1].toObject();
    QCOMPARE(route1["land"]["slots"].toArray().size(), 7);
    QCOMPARE(route1["water"]["offset"].toInt(), sevenslot::Route1Water);
    // Species 0x24 stands in slots 1, 3, 5 and 6: 51 + 39 + 26 + 25 of 256.
    const QJsonObject first = route1["land"]["chances"][0].toObject();
    QCOMPARE(first["chance"].toInt(), 141);
    // Applied back, its own dump changes nothing.
    QVERIFY(WriteFileBytes(folder.filePath("dump.json"), run.Out.toUtf8()));
    // Applying the unchanged dump must report no byte change and leave the file unwritten.
    const Result back = RunCli({"apply", rom, folder.filePath("dump.json")});
    QCOMPARE(back.Status, 0);
    QCOMPARE(back.Out, QStringLiteral("No byte changes; \"%1\" was not written\n").arg(rom));
}

void TestCliSlots::chancesAreTheImagesOwn() {
    QTemporaryDir folder;
    const QString rom = WriteRom(folder, sevenslot::SevenSlotHack().Data(), "hack.gb");
    const Result run = RunCli({"chances", rom, "13"});
    QCOMPARE(run.Status, 0);
    // 0x24 in slots 1, 3, 5 and 6; 0xA5 in 2 and 4; 0x05 in 7.
    QVERIFY2(run.Out.contains("141/256   55.1%"), qPrintable(run.Out));
    QVERIFY2(run.Out.contains(" 90/256   35.2%"), qPrintable(run.Out));
    QVERIFY2(run.Out.contains(" 25/256    9.8%"), qPrintable(run.Out));
}

void TestCliSlots::applyWritesExactlyItsBytes() {
    QTemporaryDir folder;
    const QByteArray before = sevenslot::SevenSlotHack().Data();
    const QString rom = WriteRom(folder, before, "hack.gb");
    // The six empty objects leave slots 1 to 6 as they are, and only slot 7 gets new values.
    QVERIFY(WriteFileBytes(folder.filePath("changes.json"),
                           R"({"maps": [{"map": 13, "land": {"slots": [{}, {}, {}, {}, {}, {},
                               {"level": 9, "species": 84}]}}]})"));
    const Result run = RunCli({"apply", rom, folder.filePath("changes.json")});
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QStringLiteral("Changed 2 bytes in \"%1\"\n").arg(rom));
    const QByteArray after = ReadFileBytes(rom);
    // Slot 7 holds the table's last two bytes, so its level and species sit at Route2After - 2 and
    // - 1, with species 84 in the last.
    QCOMPARE(Differing(before, after),
             (QList<qint32>{sevenslot::Route2After - 2, sevenslot::Route2After - 1}));
    QCOMPARE(quint8(after[sevenslot::Route2After - 1]), quint8(84));
    // The diff names the slot as people count it.
    const QString old = WriteRom(folder, before, "old.gb");
    const Result diff = RunCli({"diff", old, rom});
    QVERIFY2(diff.Out.contains("  land slot 7: level 6, "), qPrintable(diff.Out));
}

void TestCliSlots::tooManySlotsRefusedWithTheirLine() {
    QTemporaryDir folder;
    const QByteArray before = sevenslot::SevenSlotHack().Data();
    const QString rom = WriteRom(folder, before, "hack.gb");
    QVERIFY(WriteFileBytes(folder.filePath("changes.json"),
                           R"({"maps": [{"map": 12, "water": {"slots": [{}, {}, {}, {}, {}, {},
                               {}, {"level": 9}]}}]})"));
    // Eight slots for a seven-slot table: status 1, the map and table named in the message, and
    // the file bytes unchanged.
    const Result run = RunCli({"apply", rom, folder.filePath("changes.json")});
    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Err.contains("map 12, water, slots: 8 slots, more than the image's 7\n"),
             qPrintable(run.Err));
    QCOMPARE(ReadFileBytes(rom), before);
}

void TestCliSlots::randomizeKeepsToTheSlots() {
    QTemporaryDir folder;
    const QByteArray before = sevenslot::SevenSlotHack().Data();
    const QString rom = WriteRom(folder, before, "hack.gb");
    const QString out = folder.filePath("out.gb");
    const QString log = folder.filePath("out.log");
    // A fixed seed and slots mode. Every changed byte must be a slot byte, never a rate or other
    // data, and the log numbers slots only from 1 to 7.
    const Result run =
        RunCli({"randomize", rom, "-o", out, "--seed", "7", "--mode", "slots", "--log", log});
    QCOMPARE(run.Status, 0);
    const QList<qint32> changed = Differing(before, ReadFileBytes(out));
    QVERIFY(!changed.isEmpty());
    for (qint32 offset : changed)
        QVERIFY2(InSlots(offset), qPrintable(QString::number(offset, 16)));
    const QString text = QString::fromUtf8(ReadFileBytes(log));
    QVERIFY2(text.contains("  slot 1: ") && text.contains("  slot 7: "), qPrintable(text));
    QVERIFY(!text.contains("slot 0:") && !text.contains("slot 8:"));
}

// Every command says why, exits 1 and writes nothing.
void TestCliSlots::disagreeingCountsRefused() {
    QTemporaryDir folder;
    // Ten chance values give a chance table that disagrees with the loader's seven slots.
    const QByteArray image =
        sevenslot::SevenSlotHack({50, 101, 140, 165, 190, 215, 228, 241, 252, 255}).Data();
    const QString rom = WriteRom(folder, image, "hack.gb");
    QVERIFY(WriteFileBytes(folder.filePath("changes.json"), R"({"maps": []})"));
    const QString message = "its loader copies 7 slots for grass and 7 for water, and its chance "
                            "table (WildMonEncounterSlotChances at $13918) holds 10";
    // All four commands must give the same reason, the in-place randomize included, and the image
    // on disk stays as it was after all of them.
    const QList<QStringList> commands = {
        {"dump", rom},
        {"chances", rom, "12"},
        {"apply", rom, folder.filePath("changes.json")},
        {"randomize", rom, "--in-place", "--seed", "1"},
    };
    for (const QStringList& command : commands) {
        const Result run = RunCli(command);
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains(message), qPrintable(command.join(' ') + ": " + run.Err));
    }
    QCOMPARE(ReadFileBytes(rom), image);
}

QTEST_GUILESS_MAIN(TestCliSlots)
#include "tst_cli_slots.moc"
