/*
 * Checks the species and map lookup tables with Qt Test: every species code finds its own index,
 * listed codes find none, chosen codes give their index and name, names find their index, and map
 * numbers give their names. Each _data slot adds rows, and QtTest runs the slot of the same name
 * once per row, which reads that row's columns with QFETCH.
 */
#include "maps/map_table.h"
#include "species/species_table.h"

#include <QSet>
#include <QTest>

using namespace corvessa;

class TestTables : public QObject {
    Q_OBJECT
  private slots:
    void everyCodeFindsItsOwnIndex();
    void codesWithoutSpecies_data();
    void codesWithoutSpecies();
    void speciesEntries_data();
    void speciesEntries();
    void speciesByName();
    void mapNames_data();
    void mapNames();
};

void TestTables::everyCodeFindsItsOwnIndex() {
    // Index 0 is skipped, and every index from 1 to SpeciesCount - 1 must be found again from its
    // own code.
    for (int k = 1; k < SpeciesCount; ++k)
        QCOMPARE(FindSpeciesIndex(SpeciesIds[k]), std::optional<int>(k));
    QSet<QString> names;
    for (const char* name : SpeciesNames)
        names.insert(QString::fromLatin1(name));
    // The set drops repeats, so a size of SpeciesCount shows that the names are distinct.
    QCOMPARE(names.size(), SpeciesCount);
}

void TestTables::codesWithoutSpecies_data() {
    QTest::addColumn<int>("code");
    for (int code : {0x00, 0x1F, 0x20, 0x32, 0x3D, 0x5F, 0x9C, 0xB8, 0xBF, 0xFF})
        QTest::addRow("0x%02X", code) << code;
}

void TestTables::codesWithoutSpecies() {
    QFETCH(int, code);
    QCOMPARE(FindSpeciesIndex(quint8(code)), std::nullopt);
    int without = 0;
    // Scans all 256 codes on every row: 105 codes without a species leaves 151 codes that find
    // one.
    for (int c = 0; c < 256; ++c)
        without += !FindSpeciesIndex(quint8(c)).has_value();
    QCOMPARE(without, 105); // code 0 is no species either
}

void TestTables::speciesEntries_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("Bulbasaur") << 0x99 << 1 << "Bulbasaur";
    QTest::newRow("Blastoise") << 0x1C << 9 << "Blastoise";
    QTest::newRow("Ninetales") << 0x53 << 38 << "Ninetales";
    QTest::newRow("Victreebel, highest code") << 0xBE << 71 << "Victreebel";
    QTest::newRow("Slowpoke") << 0x25 << 79 << "Slowpoke";
    QTest::newRow("Slowbro") << 0x08 << 80 << "Slowbro";
    QTest::newRow("Exeggutor") << 0x0A << 103 << "Exeggutor";
    QTest::newRow("Mewtwo") << 0x83 << 150 << "Mewtwo";
    QTest::newRow("Mew") << 0x15 << 151 << "Mew";
}

void TestTables::speciesEntries() {
    QFETCH(int, code);
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(FindSpeciesIndex(quint8(code)), std::optional<int>(index));
    QCOMPARE(SpeciesName(index), name);
}

void TestTables::speciesByName() {
    QCOMPARE(FindSpeciesByName("pidgey"), std::optional<int>(16));
    QCOMPARE(FindSpeciesByName("Mr. Mime"), std::optional<int>(122));
    // A prefix of a name finds nothing, and neither does an empty name.
    QCOMPARE(FindSpeciesByName("Pidge"), std::nullopt);
    QCOMPARE(FindSpeciesByName(""), std::nullopt);
}

void TestTables::mapNames_data() {
    QTest::addColumn<int>("map");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "Pallet Town";
    QTest::newRow("Cinnabar Island") << 8 << "Cinnabar Island";
    // Map numbers without a place of their own give this placeholder, here 11 and 254.
    QTest::newRow("bad map") << 11 << "** Bad Map **";
    QTest::newRow("Route 1") << 12 << "Route 1";
    QTest::newRow("accent") << 41 << QString::fromUtf8("Viridian Pok\xC3\xA9mon Center");
    QTest::newRow("repeat 55") << 55 << "Pewter City House";
    QTest::newRow("repeat 57") << 57 << "Pewter City House";
    QTest::newRow("Cinnabar Mart (Copy)") << 173 << "Cinnabar Mart (Copy)";
    // QCOMPARE matches strings exactly, so the trailing space must be kept.
    QTest::newRow("trailing space") << 175 << "Copycat's House F1 ";
    QTest::newRow("Trade Center") << 239 << "Trade Center";
    QTest::newRow("Battle Center") << 240 << "Battle Center";
    QTest::newRow("Lorelei") << 245 << "Elite Four Lorelei";
    QTest::newRow("Surf House") << 248 << "Surf House (Yellow)";
    QTest::newRow("last") << 254 << "** Bad Map **";
}

void TestTables::mapNames() {
    QFETCH(int, map);
    QFETCH(QString, name);
    QCOMPARE(MapName(map), name);
}

// Runs the tests without an application object; the moc include below is needed because TestTables
// declares Q_OBJECT in this source file.
QTEST_APPLESS_MAIN(TestTables)
#include "tst_tables.moc"
