#include "release_fixture.h"
#include "rod_fixture.h"
#include "rom/rom_image.h"
#include "tables/rod_tables.h"
#include "tables/table_edits.h"

#include <QTest>

using namespace corvessa;
using namespace release_headers;

Q_DECLARE_METATYPE(corvessa::RodOffsets)

namespace {

const RodOffsets UsOnly[] = {rods::RedBlueUs};
const RodOffsets YellowOnly[] = {rods::YellowUs};
const RodOffsets European[] = {rods::RedBlueFrench, rods::RedBlueGerman, rods::RedBlueSpanish};

RomBuilder RedBlueRom() {
    RomBuilder rom('R');
    rods::PutRedBlueRods(rom);
    return rom;
}

RomBuilder YellowRom() {
    RomBuilder rom('Y', rods::YellowSize);
    rods::PutYellowRods(rom);
    return rom;
}

RodTables Read(const RomImage& image, std::span<const RodOffsets> candidates) {
    RodTables tables;
    tables.ReadRodTables(image, candidates);
    return tables;
}

QList<qint32> DifferingOffsets(const QByteArray& a, const QByteArray& b) {
    QList<qint32> offsets;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            offsets.append(qint32(i));
    }
    return offsets;
}

} // namespace

class TestRodTables : public QObject {
    Q_OBJECT
  private slots:
    void redBlueGroups();
    void yellowRecords();
    void malformed_data();
    void malformed();
    void europeanHeaderAtFrenchOffsets();
    void byRelease_data();
    void byRelease();
    void roundTripChangesNoByte_data();
    void roundTripChangesNoByte();
    void oneEditChangesItsTwoBytes_data();
    void oneEditChangesItsTwoBytes();
};

// Several maps behind one group share it; counts 1 and 4 read as many entries.
void TestRodTables::redBlueGroups() {
    const RodTables tables = Read(RedBlueRom().Image(), UsOnly);
    QVERIFY(tables.Present());
    QCOMPARE(tables.OldRod, (EncounterSlot{5, rods::Magikarp}));
    QCOMPARE(tables.GoodRod[0], (EncounterSlot{10, rods::Goldeen}));
    QCOMPARE(tables.GoodRod[1], (EncounterSlot{10, rods::Poliwag}));
    QCOMPARE(tables.SuperRod.size(), size_t(3));

    const RodList* sea = tables.SuperRodFor(31);
    QVERIFY(sea);
    QCOMPARE(sea, tables.SuperRodFor(160));
    QCOMPARE(sea->Offset, rods::SeaGroup);
    QCOMPARE(sea->Maps, (QList<int>{8, 31, 32, 160}));
    QCOMPARE(tables.SharedWith(8), (QList<int>{31, 32, 160}));
    QCOMPARE(sea->Count, 2);
    QCOMPARE(sea->Slots[1], (EncounterSlot{15, rods::Staryu}));
    QCOMPARE(sea->Chance(1), 1);
    QCOMPARE(sea->OutOf(), 2);

    const RodList* town = tables.SuperRodFor(0);
    QCOMPARE(town->Count, 1);
    QCOMPARE(town->OutOf(), 1);
    QCOMPARE(town->Slots[0], (EncounterSlot{5, rods::Magikarp}));
    const RodList* lake = tables.SuperRodFor(23);
    QCOMPARE(lake->Count, 4);
    QCOMPARE(lake->Slots[3], (EncounterSlot{25, rods::Horsea}));
    QVERIFY(tables.SharedWith(23).isEmpty());
    QVERIFY(!tables.SuperRodFor(12));
}

// Each record is its own map's, species first, with its own chances.
void TestRodTables::yellowRecords() {
    const RodTables tables = Read(YellowRom().Image(), YellowOnly);
    QVERIFY(tables.Present());
    QCOMPARE(tables.SuperRod.size(), size_t(2));
    const RodList* lake = tables.SuperRodFor(23);
    QCOMPARE(lake->Offset, rods::YellowUs.SuperRod + 9);
    QCOMPARE(lake->Count, 4);
    QCOMPARE(lake->Slots[0], (EncounterSlot{15, rods::Psyduck}));
    QCOMPARE(lake->Slots[2], (EncounterSlot{20, rods::Krabby}));
    QCOMPARE(lake->SpeciesOffset(0), lake->Offset + 1);
    QCOMPARE(lake->LevelOffset(0), lake->Offset + 2);
    QCOMPARE(lake->Chance(0) + lake->Chance(1) + lake->Chance(2) + lake->Chance(3), 256);
    QCOMPARE(lake->Chance(3), 27);
    QCOMPARE(lake->OutOf(), 256);
    QVERIFY(tables.SharedWith(23).isEmpty());
    QVERIFY(!tables.SuperRodFor(1));
}

void TestRodTables::malformed_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("yellow");
    QTest::addColumn<bool>("present");
    const RodOffsets& us = rods::RedBlueUs;
    const qint32 index = us.SuperRod;
    const auto red = [](const std::function<void(RomBuilder&)>& change) {
        RomBuilder rom = RedBlueRom();
        change(rom);
        return rom.Data();
    };
    QTest::newRow("no ld bc before")
        << red([&](RomBuilder& r) { r.Put(us.OldRod - 1, 0x21); }) << false << false;
    QTest::newRow("no ld a after")
        << red([&](RomBuilder& r) { r.Put(us.OldRod + 2, 0x3F); }) << false << false;
    QTest::newRow("ld a of another value")
        << red([&](RomBuilder& r) { r.Put(us.OldRod + 3, 0x02); }) << false << false;
    QTest::newRow("pointer below the bank")
        << red([&](RomBuilder& r) { r.Put(index + 3 * 6 + 2, 0x3F); }) << false << false;
    QTest::newRow("pointer past the bank")
        << red([&](RomBuilder& r) { r.Put(index + 3 * 6 + 2, 0x80); }) << false << false;
    QTest::newRow("count 0") << red([](RomBuilder& r) { r.Put(rods::TownGroup, 0); }) << false
                             << false;
    QTest::newRow("count 5") << red([](RomBuilder& r) { r.Put(rods::LakeGroup, 5); }) << false
                             << false;
    QTest::newRow("groups overlapping")
        << red([&](RomBuilder& r) { r.Put(index + 3 * 3 + 1, quint8(rods::SeaGroup + 2)); })
        << false << false;
    QTest::newRow("group inside the index")
        << red([&](RomBuilder& r) { r.Put(index + 1, quint8(index + 3)); }) << false << false;
    QTest::newRow("no end marker in 256 records") << red([&](RomBuilder& r) {
        for (int i = 0; i < 256; ++i)
            rods::PutIndex(r, index + 3 * i, {{quint8(i % 200), rods::TownGroup}});
        r.Put(index + 3 * 256, 0xFF);
    }) << false << false;
    QTest::newRow("end marker as record 256") << red([&](RomBuilder& r) {
        rods::PutGroup(r, 0xF000, {{5, rods::Magikarp}});
        for (int i = 0; i < 255; ++i)
            rods::PutIndex(r, index + 3 * i, {{quint8(i), 0xF000}});
    }) << false << true;
    QTest::newRow("a map listed twice") << red([&](RomBuilder& r) {
        rods::PutIndex(r, index + 3 * 7, {{0, rods::LakeGroup}});
    }) << false << true;
    QTest::newRow("short before the Old Rod")
        << RedBlueRom().Data().left(us.OldRod + 3) << false << false;
    QTest::newRow("short inside the index")
        << RedBlueRom().Data().left(index + 3 * 4 + 2) << false << false;
    QTest::newRow("short before the end marker")
        << RedBlueRom().Data().left(index + 3 * 7) << false << false;
    QTest::newRow("short inside a group")
        << RedBlueRom().Data().left(rods::LakeGroup + 8) << false << false;
    QTest::newRow("exactly long enough")
        << RedBlueRom().Data().left(rods::LakeGroup + 9) << false << true;
    QTest::newRow("empty image") << QByteArray() << false << false;
    QTest::newRow("Yellow: short inside a record")
        << YellowRom().Data().left(rods::YellowUs.SuperRod + 9 + 5) << true << false;
    RomBuilder endless = YellowRom();
    for (int i = 0; i < 256; ++i)
        endless.Put(rods::YellowUs.SuperRod + 9 * i, 3);
    QTest::newRow("Yellow: no end marker in 256 records") << endless.Data() << true << false;
    QTest::newRow("Yellow: zeros") << QByteArray(rods::YellowSize, '\0') << true << false;
}

// A table whose checks fail is absent, and an absent table takes no edit.
void TestRodTables::malformed() {
    QFETCH(QByteArray, image);
    QFETCH(bool, yellow);
    QFETCH(bool, present);
    RomImage rom;
    rom.SetData(image);
    const RodTables tables = Read(rom, yellow ? std::span(YellowOnly) : std::span(UsOnly));
    QCOMPARE(tables.Present(), present);
    if (!present) {
        QVERIFY(tables.SuperRod.empty());
        QVERIFY(!tables.SuperRodFor(0));
    }
    // Each rod is read on its own: an edit of one the layout did not find is refused, with why.
    const std::pair<RodKind, EncounterEdit> edits[] = {
        {RodKind::Old, {TableKind::OldRod, -1, 0, {9, rods::Magikarp}, 0}},
        {RodKind::Good, {TableKind::GoodRod, -1, 0, {9, rods::Magikarp}, 0}},
        {RodKind::Super, {TableKind::SuperRod, 0, 0, {9, rods::Magikarp}, 0}},
    };
    int missing = 0;
    for (const auto& [kind, edit] : edits) {
        if (rom.Layout().Rod(kind).Found())
            continue;
        ++missing;
        const QStringList errors = EditTables(rom, std::span(&edit, 1)).Errors;
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(": not found (") ||
                     errors.first().endsWith(": the image has no rod tables"),
                 qPrintable(errors.first()));
    }
    QCOMPARE(missing > 0, !present);
    QCOMPARE(rom.Data(), image);
}

// The German, French and Spanish images share a header: only the French checks hold here.
void TestRodTables::europeanHeaderAtFrenchOffsets() {
    RomBuilder rom('R');
    rods::PutRedBlueRods(rom, rods::RedBlueFrench);
    const RodTables tables = Read(rom.Image(), European);
    QVERIFY(tables.Present());
    QCOMPARE(tables.Offsets.OldRod, rods::RedBlueFrench.OldRod);
    QCOMPARE(tables.SuperRodFor(31)->Offset,
             rods::SeaGroup + rods::RedBlueFrench.SuperRod - rods::RedBlueUs.SuperRod);
    QVERIFY(!Read(rom.Image(), UsOnly).Present());

    // Two rows whose checks both hold tell nothing: no tables. The German index is then the
    // tail of the French one.
    rods::PutOldAndGoodRod(rom, rods::RedBlueGerman);
    QVERIFY(Read(rom.Image(), std::span(European).subspan(1, 1)).Present());
    QVERIFY(!Read(rom.Image(), European).Present());
}

void TestRodTables::byRelease_data() {
    QTest::addColumn<FixtureHeader>("header");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("endMap");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<RodOffsets>>("placed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("oldRod"); // 0 for no rod tables
    const RodOffsets japanBlue{0xE3C7, 0xE3F3, 0xEC49, SuperRodLayout::Groups};
    const RodOffsets japanYellow11{0xE20C, 0xE238, 0xA4C7D, SuperRodLayout::Records};
    const int small = 0x10000;
    QTest::newRow("Red, US") << UsRed << 0xCEEB << 248 << small << QList{rods::RedBlueUs} << "Red"
                             << 0xE253;
    QTest::newRow("Red, Europe, French") << EuropeRed << 0xCEEB << 248 << small
                                         << QList{rods::RedBlueFrench} << "Red (French)" << 0xE243;
    QTest::newRow("Blue, Europe, German")
        << EuropeBlue << 0xCEEB << 248 << small << QList{rods::RedBlueGerman} << "Blue (German)"
        << 0xE24C;
    QTest::newRow("Red, Europe, Spanish")
        << EuropeRed << 0xCEEB << 248 << small << QList{rods::RedBlueSpanish} << "Red (Spanish)"
        << 0xE255;
    QTest::newRow("Red, Europe, US offsets")
        << EuropeRed << 0xCEEB << 248 << small << QList{rods::RedBlueUs} << "Red (Europe)" << 0;
    QTest::newRow("Red, Europe, French and German")
        << EuropeRed << 0xCEEB << 248 << small
        << QList{rods::RedBlueFrench, RodOffsets{0xE24C, 0xE278, 0xE912, SuperRodLayout::Groups}}
        << "Red (Europe)" << 0;
    QTest::newRow("Blue, Japan") << JapanBlue << 0xCF61 << 248 << small << QList{japanBlue}
                                 << "Blue (Japan)" << 0xE3C7;
    QTest::newRow("Blue, Japan, US offsets")
        << JapanBlue << 0xCF61 << 248 << small << QList{rods::RedBlueUs} << "Blue (Japan)" << 0;
    QTest::newRow("Yellow, US") << UsYellow << 0xCB95 << 249 << int(rods::YellowSize)
                                << QList{rods::YellowUs} << "Yellow" << 0xE100;
    QTest::newRow("Yellow, Japan 1.1") << JapanYellow11 << 0xCB88 << 249 << 0xA5000
                                       << QList{japanYellow11} << "Yellow (Japan 1.1)" << 0xE20C;
    // Too short for the Super Rod's records: the Old and Good Rod stand alone.
    QTest::newRow("Yellow, Japan 1.1, too short for the Super Rod")
        << JapanYellow11 << 0xCB88 << 249 << 0xA4C80 << QList{japanYellow11} << "Yellow (Japan 1.1)"
        << 0xE20C;
}

// Each release reads its rods at its own offsets; a family's members are told apart by
// theirs, and where none or several hold there are none.
void TestRodTables::byRelease() {
    QFETCH(FixtureHeader, header);
    QFETCH(int, table);
    QFETCH(int, endMap);
    QFETCH(int, size);
    QFETCH(QList<RodOffsets>, placed);
    QFETCH(QString, label);
    QFETCH(int, oldRod);
    RomBuilder rom = ReleaseRom(header, table, endMap, size);
    for (const RodOffsets& at : placed) {
        if (at.Layout == SuperRodLayout::Groups)
            rods::PutRedBlueRods(rom, at);
        else
            rods::PutYellowRods(rom, at);
    }
    const RomImage image = rom.Image();
    QCOMPARE(GameLabel(image), label);
    RodTables tables;
    tables.ReadRodTables(image);
    QCOMPARE(tables.Present(), oldRod != 0);
    QCOMPARE(tables.Offsets.OldRod, oldRod);
    const bool superFits =
        !QByteArray(QTest::currentDataTag()).endsWith("too short for the Super Rod");
    QCOMPARE(tables.Has(RodKind::Super), oldRod != 0 && superFits);
    if (tables.Has(RodKind::Super))
        QCOMPARE(tables.SuperRodFor(23)->Slots[3], (EncounterSlot{25, rods::Horsea}));
}

void TestRodTables::roundTripChangesNoByte_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("yellow");
    QTest::newRow("Red") << RedBlueRom().Data() << false;
    QTest::newRow("Yellow") << YellowRom().Data() << true;
}

void TestRodTables::roundTripChangesNoByte() {
    QFETCH(QByteArray, image);
    QFETCH(bool, yellow);
    RomImage rom;
    rom.SetData(image);
    const RodTables tables = Read(rom, yellow ? std::span(YellowOnly) : std::span(UsOnly));
    QVERIFY(tables.Present());
    // Every entry edited to what it holds, each Super Rod list through each of its maps.
    std::vector<EncounterEdit> edits{{TableKind::OldRod, -1, 0, tables.OldRod, 0}};
    for (int i = 0; i < GoodRodSlots; ++i)
        edits.push_back({TableKind::GoodRod, -1, i, tables.GoodRod[size_t(i)], 0});
    for (const RodList& list : tables.SuperRod) {
        for (int map : list.Maps) {
            for (int i = 0; i < list.Count; ++i)
                edits.push_back({TableKind::SuperRod, map, i, list.Slots[size_t(i)], 0});
        }
    }
    const EditOutcome outcome = EditTables(rom, edits);
    QCOMPARE(outcome.Errors, QStringList());
    QVERIFY(outcome.Bytes.empty());
    QCOMPARE(rom.Data(), image);
}

void TestRodTables::oneEditChangesItsTwoBytes_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("yellow");
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<int>>("alsoShowing");
    QTest::newRow("Red, shared group")
        << RedBlueRom().Data() << false << 32 << 1 << QList<int>{8, 31, 160};
    QTest::newRow("Red, count 4") << RedBlueRom().Data() << false << 23 << 3 << QList<int>{};
    QTest::newRow("Yellow record") << YellowRom().Data() << true << 23 << 2 << QList<int>{};
}

// The level and the species of one entry, nothing else; every map of the group sees it.
void TestRodTables::oneEditChangesItsTwoBytes() {
    QFETCH(QByteArray, image);
    QFETCH(bool, yellow);
    QFETCH(int, map);
    QFETCH(int, entry);
    QFETCH(QList<int>, alsoShowing);
    const auto candidates = yellow ? std::span(YellowOnly) : std::span(UsOnly);
    RomImage rom;
    rom.SetData(image);
    const RodTables tables = Read(rom, candidates);
    const RodList* list = tables.SuperRodFor(map);
    const EncounterEdit edit{TableKind::SuperRod, map, entry, {77, rods::Magikarp}, 0};
    QCOMPARE(EditTables(rom, std::span(&edit, 1)).Errors, QStringList());
    const QList<qint32> changed{list->LevelOffset(entry), list->SpeciesOffset(entry)};
    QList<qint32> sorted = changed;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(DifferingOffsets(image, rom.Data()), sorted);
    QCOMPARE(quint8(rom.Data()[changed[0]]), quint8(77));
    QCOMPARE(quint8(rom.Data()[changed[1]]), rods::Magikarp);

    const RodTables reread = Read(rom, candidates);
    QCOMPARE(reread.SharedWith(map), alsoShowing);
    for (int other : alsoShowing)
        QCOMPARE(reread.SuperRodFor(other)->Slots[entry], (EncounterSlot{77, rods::Magikarp}));
}

QTEST_GUILESS_MAIN(TestRodTables)
#include "tst_rod_tables.moc"
