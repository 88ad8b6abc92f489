#include "apply_changes.h"
#include "cli_error.h"
#include "cli_fixture.h"
#include "dump_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace corvessa;
using namespace cli_fixture;

Q_DECLARE_METATYPE(std::vector<ByteChange>)

namespace {

// The edited JSON dump of one image, as a user would hand it back.
QByteArray EditedDump(const RomImage& image, int map, const char* table, int slot,
                      const char* field, int value) {
    QJsonObject root = DumpJson(image).object();
    QJsonArray maps = root["maps"].toArray();
    QJsonObject entry = maps[map].toObject();
    QJsonObject block = entry[table].toObject();
    QJsonArray slotList = block["slots"].toArray();
    QJsonObject one = slotList[slot].toObject();
    one[field] = value;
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
    void byteChangesText();
};

void TestCliApply::ownDumpChangesNothing_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::newRow("every presence case") << Rom().Data();
    QTest::newRow("Yellow table") << RomBuilder('Y')
                                         .Pointer(5, 0xD000, PointerTable::YellowOffset)
                                         .Block(0xD000, 7, FullSlots())
                                         .Data();
    // Committing this block unedited would grow the image by 16 bytes.
    QTest::newRow("block past the end")
        << RomBuilder('R', 0xD005).Pointer(0, 0xD000).Block(0xD000, 9).Data();
    QTest::newRow("levels above 100, codes without species")
        << RomBuilder('R').Pointer(0, 0xD000).Block(0xD000, 255, {{255, 0xFF}, {101, 0x1F}}).Data();
    QTest::newRow("empty image") << QByteArray();
    QTest::newRow("no tables at all") << RomBuilder('R').Data();
}

// The fuzz target relies on this too: a dump applied back changes no byte.
void TestCliApply::ownDumpChangesNothing() {
    QFETCH(QByteArray, rom);
    RomImage image;
    image.SetData(rom);
    const QJsonDocument dump = DumpJson(image);
    const AppliedChanges fromDocument = ApplyChanges(image, dump);
    QVERIFY(fromDocument.Bytes.empty());
    QCOMPARE(fromDocument.Image.Data(), rom);
    const AppliedChanges fromText = ApplyChanges(image, dump.toJson());
    QVERIFY(fromText.Bytes.empty());
    QCOMPARE(fromText.Image.Data(), rom);
}

void TestCliApply::changesExactlyTheirBytes_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<std::vector<ByteChange>>("bytes");
    const QByteArray rom = Rom().Data();
    const qint32 land1 = LandOnlyOffset;
    QTest::newRow("one slot") << rom
                              << QByteArray(R"({"maps": [{"map": 1, "land": {"slots": [{}, {}, )"
                                            R"({"level": 9, "species": 84}]}}]})")
                              << std::vector<ByteChange>{{land1 + 5, 4, 9}, {land1 + 6, 0x24, 84}};
    QTest::newRow("one rate") << rom
                              << QByteArray(R"({"maps": [{"map": 2, "water": {"rate": 200}}]})")
                              << std::vector<ByteChange>{{WaterOnlyOffset + 1, 3, 200}};
    QTest::newRow("species by name, any case")
        << rom << QByteArray(R"({"maps": [{"map": 0, "water": {"slots": [{"name": "mew"}]}}]})")
        << std::vector<ByteChange>{{BothOffset + 21 + 2, 0x85, 0x15}};
    QTest::newRow("species wins over name")
        << rom
        << QByteArray(
               R"({"maps": [{"map": 0, "land": {"slots": [{"species": 21, "name": "Pidgey"}]}}]})")
        << std::vector<ByteChange>{{BothOffset + 2, 0x24, 21}};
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
    QTest::newRow("one map of a shared block changes both")
        << rom << QByteArray(R"({"maps": [{"map": 13, "land": {"rate": 11}}]})")
        << std::vector<ByteChange>{{land1, 10, 11}};
    QTest::newRow("an edited block past the end grows the image as the window's save would")
        << RomBuilder('R', 0xD005).Pointer(0, 0xD000).Block(0xD000, 9).Data()
        << QByteArray(R"({"maps": [{"map": 0, "land": {"rate": 8}}]})") << [] {
               std::vector<ByteChange> bytes{{0xD000, 9, 8}};
               for (qint32 at = 0xD005; at < 0xD000 + 21; ++at)
                   bytes.push_back({at, std::nullopt, 0});
               return bytes;
           }();
}

void TestCliApply::changesExactlyTheirBytes() {
    QFETCH(QByteArray, rom);
    QFETCH(QByteArray, changes);
    QFETCH(std::vector<ByteChange>, bytes);
    RomImage image;
    image.SetData(rom);
    const AppliedChanges applied = ApplyChanges(image, changes);
    QCOMPARE(applied.Bytes, bytes);
    QByteArray expected = rom;
    for (const ByteChange& change : bytes) {
        if (change.Offset >= expected.size())
            expected.resize(change.Offset + 1);
        expected[change.Offset] = char(change.After);
    }
    QCOMPARE(applied.Image.Data(), expected);
    QCOMPARE(image.Data(), rom);
}

// Route 1 lies over the pointers of maps 250 to 254: editing it moves those maps, and the
// rest of a full dump, listing them unchanged, must not stand in the way.
void TestCliApply::editedFullDump() {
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

void TestCliApply::faultThrowsAndLeavesTheImage() {
    const RomImage image = Rom().Image();
    try {
        ApplyChanges(
            image,
            QByteArray(
                R"({"maps": [{"map": 1, "land": {"rate": 0, "slots": [{"level": 101}]}}]})"));
        QFAIL("no error");
    } catch (const ChangeError& e) {
        // Every fault of the document is named, not only the first.
        QCOMPARE(e.message(),
                 "map 1, land, rate: 0 would remove the table; the presence of a table "
                 "never changes\n"
                 "map 1, land, slot 0, level: 101 is not a level from 0 to 100");
    }
    QCOMPARE(image.Data(), Rom().Data());
}

void TestCliApply::byteChangesText() {
    QCOMPARE(ByteChangesText({{0xD0E0, 3, 9}, {0x10000, std::nullopt, 0}}),
             "$D0E0 3 9\n$10000 - 0\n");
}

QTEST_APPLESS_MAIN(TestCliApply)
#include "tst_cli_apply.moc"
