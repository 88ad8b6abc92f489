/*
 * Tests ApplyChanges, which takes a RomImage and a change document, either as parsed JSON or as
 * its text. It returns AppliedChanges: the byte changes as offset, old value (none past the
 * image's end) and new value, any notes, and the new image. Faults are thrown as one ChangeError
 * listing every fault, and the passed image is always left as it was. The tests cover a dump
 * applied back unchanged, exact byte lists for edits and shared blocks, refusals, notes naming
 * unlisted maps that share an edited block, and documents meant for another image.
 * ApplyOptions{true} forces those last documents through.
 */
#include "apply_changes.h"
#include "apply_refusal.h"
#include "byte_changes.h"
#include "cli_error.h"
#include "cli_fixture.h"
#include "code_fixture.h"
#include "dump_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

using namespace corvessa;
using namespace cli_fixture;

// The vector has to be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<ByteChange>)

namespace {

// The edited JSON dump of one image, as a user would hand it back.
QByteArray EditedDump(const RomImage& image, int map, const char* table, int slot,
                      const char* field, int value) {
    // Qt's JSON objects and arrays are values, so each level is taken out, edited and written back
    // in reverse order. Skipping a write-back would leave the edit out of `root`.
    QJsonObject root = DumpJson(image).object();
    QJsonArray maps = root["maps"].toArray();
    QJsonObject entry = maps[map].toObject();
    QJsonObject block = entry[table].toObject();
    QJsonArray slotList = block["slots"].toArray();
    QJsonObject one = slotList[slot].toObject();
    one[field] = value;
    // Comparing through QByteArrayView compares the characters, not the pointers.
    if (QByteArrayView(field) == "species")
        for (const char* name : {"name", "englishName"})
            one.remove(name); // else the names would still tell the old species
    slotList[slot] = one;
    block["slots"] = slotList;
    entry[table] = block;
    maps[map] = entry;
    root["maps"] = maps;
    return QJsonDocument(root).toJson();
}

} // namespace

class TestCliApply : public QObject {
    Q_OBJECT
  private slots:
    void ownDumpChangesNothing_data();
    void ownDumpChangesNothing();
    void changesExactlyTheirBytes_data();
    void changesExactlyTheirBytes();
    void editedFullDump();
    void faultThrowsAndLeavesTheImage();
    void faultsAllListed_data();
    void faultsAllListed();
    void notesForMapsNotListed_data();
    void notesForMapsNotListed();
    void changesThatDoNotFit_data();
    void changesThatDoNotFit();
    void byteChangesText();
};

void TestCliApply::ownDumpChangesNothing_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::newRow("every presence case") << Rom().Data();
    QTest::newRow("Yellow table") << RomBuilder('Y')
                                         .Pointer(5, 0xE400, PointerTable::YellowOffset)
                                         .Block(0xE400, 7, FullSlots())
                                         .Data();
    // Committing this block unedited would grow the image by 16 bytes.
    QTest::newRow("block past the end")
        << RomBuilder('R', 0xE405).Pointer(0, 0xE400).Block(0xE400, 9).Data();
    // Values that could not be typed in as edits (rate 255, level 255, code 0xFF) must still come
    // back from the dump unchanged.
    QTest::newRow("levels above 100, codes without species")
        << RomBuilder('R').Pointer(0, 0xE400).Block(0xE400, 255, {{255, 0xFF}, {101, 0x1F}}).Data();
    QTest::newRow("no tables at all") << RomBuilder('R').Data();
    QTest::newRow("Red cartridge") << CartridgeRom('R').Data();
    QTest::newRow("Yellow cartridge") << CartridgeRom('Y').Data();
    // Only with --force: their game is not recognised.
    QTest::newRow("empty image") << QByteArray();
    QTest::newRow("unknown title letter") << Rom('T').Data();
}

// The fuzz target relies on this too: a dump applied back changes no byte.
void TestCliApply::ownDumpChangesNothing() {
    QFETCH(QByteArray, rom);
    RomImage image;
    image.SetData(rom);
    // Force is on exactly when the game is not recognised. Only then is an image's own dump
    // accepted back at all.
    const ApplyOptions options{image.GameName().isEmpty()};
    const QJsonDocument dump = DumpJson(image);
    // Both overloads are checked: the parsed document and its JSON text must give the same empty
    // result.
    const AppliedChanges fromDocument = ApplyChanges(image, dump, options);
    QVERIFY(fromDocument.Bytes.empty());
    QVERIFY(fromDocument.Notes.isEmpty());
    QCOMPARE(fromDocument.Image.Data(), rom);
    const AppliedChanges fromText = ApplyChanges(image, dump.toJson(), options);
    QVERIFY(fromText.Bytes.empty());
    QCOMPARE(fromText.Image.Data(), rom);
}

void TestCliApply::changesExactlyTheirBytes_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<std::vector<ByteChange>>("bytes");
    const QByteArray rom = Rom().Data();
    const qint32 land1 = LandOnlyOffset;
    // Slot n sits at 1 + 2n, level then species. The two empty objects keep slots 0 and 1, so slot
    // 2's level (4 → 9) lies at land1 + 5 and its species (0x24 → 84) at land1 + 6.
    QTest::newRow("one slot") << rom
                              << QByteArray(R"({"maps": [{"map": 1, "land": {"slots": [{}, {}, )"
                                            R"({"level": 9, "species": 84}]}}]})")
                              << std::vector<ByteChange>{{land1 + 5, 4, 9}, {land1 + 6, 0x24, 84}};
    QTest::newRow("one rate") << rom
                              << QByteArray(R"({"maps": [{"map": 2, "water": {"rate": 200}}]})")
                              << std::vector<ByteChange>{{WaterOnlyOffset + 1, 3, 200}};
    // The name is matched without regard to case and resolved to code 0x15. Map 0's water block
    // starts 21 bytes in, so slot 0's species lies at +2.
    QTest::newRow("species by name, any case")
        << rom << QByteArray(R"({"maps": [{"map": 0, "water": {"slots": [{"name": "mew"}]}}]})")
        << std::vector<ByteChange>{{BothOffset + 21 + 2, 0x85, 0x15}};
    // Species 21 is 0x15, the same code "MEW" resolves to. Because they agree, only one byte
    // change results.
    QTest::newRow("species and name of one species")
        << rom
        << QByteArray(
               R"({"maps": [{"map": 0, "land": {"slots": [{"species": 21, "name": "MEW"}]}}]})")
        << std::vector<ByteChange>{{BothOffset + 2, 0x24, 21}};
    // Rate 25 and slot 9's level 150 with code 0x1F repeat what Rom() wrote, so they pass even
    // though they are out of range. Only slot 0's level changes, from 3 to 1.
    QTest::newRow("unchanged out-of-range values stand beside a change")
        << rom
        << QByteArray(
               R"({"maps": [{"map": 0, "land": {"rate": 25, "slots": [{"level": 1}, {}, {}, {}, )"
               R"({}, {}, {}, {}, {}, {"level": 150, "species": 31, "name": null}]}}]})")
        << std::vector<ByteChange>{{BothOffset + 1, 3, 1}};
    QTest::newRow("shared block asked alike by both maps")
        << rom
        << QByteArray(
               R"({"maps": [{"map": 13, "land": {"rate": 11}}, {"map": 1, "land": {"rate": 11}}]})")
        << std::vector<ByteChange>{{land1, 10, 11}};
    // Map 13 points at map 1's block, so its one edit writes the shared rate (10 → 11), just as if
    // both maps had asked for it.
    QTest::newRow("one map of a shared block changes both")
        << rom << QByteArray(R"({"maps": [{"map": 13, "land": {"rate": 11}}]})")
        << std::vector<ByteChange>{{land1, 10, 11}};
    // The 21-byte block ends at 0xE415. The rate is changed, and the 16 bytes from 0xE405 on are
    // appended as zeros with no old value.
    QTest::newRow("an edited block past the end grows the image as the window's save would")
        << RomBuilder('R', 0xE405).Pointer(0, 0xE400).Block(0xE400, 9).Data()
        << QByteArray(R"({"maps": [{"map": 0, "land": {"rate": 8}}]})") << [] {
               std::vector<ByteChange> bytes{{0xE400, 9, 8}};
               for (qint32 at = 0xE405; at < 0xE400 + 21; ++at)
                   bytes.push_back({at, std::nullopt, 0});
               return bytes;
           }();
    // Past the table's end on a cartridge, map 250's "pointer" is Route 1's rate and first
    // level: 793 as dumped before Route 1's rate became 30, 798 now. Its "table" is none.
    const QByteArray edited = CartridgeRom().Put(Route1Offset, 30).Data();
    const std::vector<ByteChange> restore{{Route1Offset, 30, 25}};
    // In all three rows, whatever map 250 says is ignored. Only map 12's rate goes back from 30 to
    // 25.
    QTest::newRow("past the end, as the dump lists it")
        << edited
        << QByteArray(R"({"maps": [{"map": 250, "name": "** Bad Map **", "pastTableEnd": true},)"
                      R"( {"map": 12, "land": {"rate": 25}}]})")
        << restore;
    QTest::newRow("past the end, an older dump's garbage")
        << edited
        << QByteArray(R"({"maps": [{"map": 250, "pointer": 793, "offset": 33561, "land": )"
                      R"({"present": true, "rate": 40, "slots": [{"level": 150}]}},)"
                      R"( {"map": 12, "land": {"rate": 25}}]})")
        << restore;
    QTest::newRow("past the end, unchanged")
        << edited
        << QByteArray(R"({"maps": [{"map": 250, "pointer": 798, "land": {"rate": 0}},)"
                      R"( {"map": 12, "land": {"rate": 25}}]})")
        << restore;
}

// The expected bytes are applied to the original data to build the expected image, and the input
// image is checked untouched.
void TestCliApply::changesExactlyTheirBytes() {
    QFETCH(QByteArray, rom);
    QFETCH(QByteArray, changes);
    QFETCH(std::vector<ByteChange>, bytes);
    RomImage image;
    image.SetData(rom);
    const AppliedChanges applied = ApplyChanges(image, changes);
    QCOMPARE(applied.Bytes, bytes);
    QCOMPARE(applied.Image.Data(), WithChanges(rom, bytes));
    QCOMPARE(image.Data(), rom);
}

// Route 1 lies over the pointers of maps 250 to 254: editing it moves those maps, and the
// rest of a full dump, listing them unchanged, must not stand in the way.
void TestCliApply::editedFullDump() {
    // Route 1's slot 0 level lies at Route1Offset + 1 (3 → 4). Map 0's water slot 1 species lies
    // at BothOffset + 21 + 1 + 2 + 1 (0x47 → 0x54).
    const RomImage image = Rom().Image();
    const AppliedChanges level = ApplyChanges(image, EditedDump(image, 12, "land", 0, "level", 4));
    QCOMPARE(level.Bytes, (std::vector<ByteChange>{{Route1Offset + 1, 3, 4}}));
    const AppliedChanges code =
        ApplyChanges(image, EditedDump(image, 0, "water", 1, "species", 0x54));
    QCOMPARE(code.Bytes, (std::vector<ByteChange>{{BothOffset + 21 + 4, 0x47, 0x54}}));
    // Only one of two maps sharing a block edited: the other still asks for the old contents.
    QVERIFY_THROWS_EXCEPTION(ChangeError,
                             ApplyChanges(image, EditedDump(image, 13, "land", 0, "level", 4)));
}

// The two faults come one per line, rate first, and the image still equals a freshly built Rom().
void TestCliApply::faultThrowsAndLeavesTheImage() {
    const RomImage image = Rom().Image();
    // Every fault of the document is named, not only the first.
    QCOMPARE(ApplyRefusal(
                 image,
                 QByteArray(
                     R"({"maps": [{"map": 1, "land": {"rate": 0, "slots": [{"level": 101}]}}]})")),
             "map 1, land, rate: 0 would remove the table; the presence of a table "
             "never changes\n"
             "map 1, land, slot 1, level: 101 is not a level from 0 to 100");
    QCOMPARE(image.Data(), Rom().Data());
}

void TestCliApply::faultsAllListed_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QString>("message");
    const QByteArray rom = Rom().Data();
    QTest::newRow("species and name disagree")
        << rom
        << QByteArray(R"({"maps": [{"map": 12, "land": {"slots": [{"species": 36, )"
                      R"("name": "Pikachu"}, {"species": 165, "name": null}]}}]})")
        << "map 12, land, slot 1: species 36 (Pidgey) and name \"Pikachu\" disagree\n"
           "map 12, land, slot 2: species 165 (Rattata) and name null disagree";
    QTest::newRow("a key given twice, escaped or not")
        << rom
        << QByteArray(R"({"maps": [{"map": 12, "map": 13, "land": {"rate": 5, "r\u0061te": 6}}],)"
                      R"( "maps": []})")
        << "maps[0]: the key \"map\" is given more than once\n"
           "maps[0].land: the key \"rate\" is given more than once\n"
           "the key \"maps\" is given more than once";
    // Field faults and share conflicts come in one run.
    QTest::newRow("field faults beside a share conflict")
        << rom
        << QByteArray(R"({"maps": [{"map": 1, "land": {"rate": 11}}, {"map": 13, "land": )"
                      R"({"rate": 12}}, {"map": 0, "land": {"slots": [{"level": 101}]}}]})")
        << "map 0, land, slot 1, level: 101 is not a level from 0 to 100\n"
           "maps 1 and 13: their land tables share the block at $D240 but ask for different "
           "contents";
    // Map 5's land table starts at map 1's slot 0 level, 0 here: setting it makes that table
    // appear, and moves map 5's water table from $D242 (rate 36) to $D256 (none).
    QTest::newRow("a map not listed would gain and lose a table")
        << Rom().Put(LandOnlyOffset + 1, 0).Pointer(5, LandOnlyOffset + 1).Data()
        << QByteArray(R"({"maps": [{"map": 1, "land": {"slots": [{"level": 5}]}}]})")
        << "map 5, land: the changes would make this table appear; the presence of a table "
           "never changes\n"
           "map 5, water: the changes would make this table disappear; the presence of a "
           "table never changes";
    // Map 0's land table lies over the pointer table's end entry, as its first slot.
    QTest::newRow("a change that moves the table's end")
        << RomBuilder('R').Pointer(0, PointerTable::RedBlueOffset + 2 * 248 - 1).Data()
        << QByteArray(R"({"maps": [{"map": 0, "land": {"slots": [{"level": 5}]}}]})")
        << "The changes would move the end of the pointer table from map 248 to map 0";
    // Only map 250 is named, along with where the table's end marker lies, map 248.
    QTest::newRow("a change past the table's end")
        << CartridgeRom().Data()
        << QByteArray(R"({"maps": [{"map": 250, "pointer": 793, "land": {"rate": 9}}, )"
                      R"({"map": 254, "water": {"slots": []}}]})")
        << "map 250: lies past the end of the pointer table (its end marker is map 248), so "
           "it has no tables to change";
}

// Every fault of a document is named, whatever kind, and nothing is changed.
void TestCliApply::faultsAllListed() {
    QFETCH(QByteArray, rom);
    QFETCH(QByteArray, changes);
    QFETCH(QString, message);
    RomImage image;
    image.SetData(rom);
    // ApplyRefusal returns the ChangeError message, and the image must still hold its original
    // bytes afterwards.
    QCOMPARE(ApplyRefusal(image, changes), message);
    QCOMPARE(image.Data(), rom);
}

void TestCliApply::notesForMapsNotListed_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("one block behind two pointers")
        << Rom().Data() << QByteArray(R"({"maps": [{"map": 13, "land": {"rate": 11}}]})")
        << QStringList{"also changes map 1 \"Viridian City\", which shares the land table at "
                       "$D240"};
    // Map 6's land table starts at map 1's slot 0 species; slot 5 lies in both.
    QTest::newRow("a table that starts inside another")
        << Rom().Pointer(6, LandOnlyOffset + 2).Data()
        << QByteArray(R"({"maps": [{"map": 1, "land": {"slots": [{}, {}, {}, {}, {}, )"
                      R"({"level": 9}]}}]})")
        << QStringList{"also changes map 6 \"Celadon City\", which shares the land table at "
                       "$D242",
                       "also changes map 13 \"Route 2\", which shares the land table at $D240"};
    // When every map sharing the block is listed, there is nothing left to note.
    QTest::newRow("both maps listed")
        << Rom().Data()
        << QByteArray(R"({"maps": [{"map": 13, "land": {"rate": 11}},)"
                      R"( {"map": 1, "land": {"rate": 11}}]})")
        << QStringList{};
}

void TestCliApply::notesForMapsNotListed() {
    QFETCH(QByteArray, rom);
    QFETCH(QByteArray, changes);
    QFETCH(QStringList, notes);
    RomImage image;
    image.SetData(rom);
    // Notes come one per unlisted map, in map order: 6 before 13 in the second row.
    QCOMPARE(ApplyChanges(image, changes).Notes, notes);
}

void TestCliApply::changesThatDoNotFit_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QString>("message");
    // Every row asks for the same edit, Route 1's land rate set to 30, so the forced result is the
    // same byte for each row.
    const QByteArray route1 = R"("land": {"rate": 30}})";
    QTest::newRow("another game's changes")
        << CartridgeRom('B').Data() << R"({"game": "Red", "maps": [{"map": 12, )" + route1 + "]}"
        << "The changes are for Red, but the image is Blue";
    QTest::newRow("a game not recognised")
        <<
        [] {
            // Its table found through the game's loader, as a hack's may be.
            RomBuilder rom = CartridgeRom('T');
            // The loader code is placed just before the Red/Blue table and points at it, so the
            // table is found through the code even though the title letter is unknown.
            code::PutWildLoader(rom, PointerTable::RedBlueOffset - code::WildLoaderSize,
                                PointerTable::RedBlueOffset);
            return rom.Data();
        }()
        << R"({"maps": [{"map": 12, )" + route1 + "]}"
        << "The image's game is not recognised from its title letter at $013C, so its pointer "
           "table cannot be trusted";
    QTest::newRow("another pointer")
        << CartridgeRom().Data() << R"({"maps": [{"map": 12, "pointer": 20704, )" + route1 + "]}"
        << "map 12, pointer: the changes give 20704, the image holds 20703";
    // 53471 is 0xD0DF, Route1Offset. Only the type differs, a string against a number, and that
    // alone is a mismatch.
    QTest::newRow("another offset, as text")
        << CartridgeRom().Data() << R"({"maps": [{"map": 12, "offset": "53471", )" + route1 + "]}"
        << "map 12, offset: the changes give \"53471\", the image holds 53471";
}

// Refused with nothing written, unless forced: then the changes go where the image points.
void TestCliApply::changesThatDoNotFit() {
    QFETCH(QByteArray, rom);
    QFETCH(QByteArray, changes);
    QFETCH(QString, message);
    RomImage image;
    image.SetData(rom);
    // Every refusal of this kind ends with the same line pointing at --force.
    QCOMPARE(ApplyRefusal(image, changes),
             message + "\nThe changes do not fit the image; --force applies them all the same");
    // Forced, each row writes Route 1's rate at the offset the image's own table gives (25 → 30).
    const AppliedChanges forced = ApplyChanges(image, changes, ApplyOptions{true});
    QCOMPARE(forced.Bytes, (std::vector<ByteChange>{{Route1Offset, 25, 30}}));
}

void TestCliApply::byteChangesText() {
    // One line per change: the offset in uppercase hex after "$", the old value or "-" when the
    // byte lies past the image's end, then the new value.
    QCOMPARE(ByteChangesText({{0xD0E0, 3, 9}, {0x10000, std::nullopt, 0}}),
             "$D0E0 3 9\n$10000 - 0\n");
}

// No widgets are used, so no QApplication is created.
QTEST_APPLESS_MAIN(TestCliApply)
#include "tst_cli_apply.moc"
