// Find a species across the game: every table that holds it, each once, in map order.
#include "code_fixture.h"
#include "find_fixture.h"
#include "species/species_table.h"
#include "tables/species_places.h"

#include <QTest>

using namespace corvessa;

using namespace findrom;

// Runs FindSpeciesPlaces on built images and compares each place's PlaceText in order, so merging,
// ordering and wording are all checked.
class TestSpeciesPlaces : public QObject {
    Q_OBJECT
  private slots:
    void places_data();
    void places();
};

// Each row pairs an image and a species name with the expected lines. Places come in ascending map
// number, maps that share one table are merged onto a single line, and an empty list means the
// species is found nowhere.
void TestSpeciesPlaces::places_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QStringList>("lines");
    const QByteArray red = RedFixture().Data();

    QTest::newRow("nowhere") << red << "Mew" << QStringList{};
    QTest::newRow("one table") << red << "Voltorb"
                               << QStringList{"Power Plant (83), land: slots 1, 2, 5, 6, 7, 8, "
                                              "9, 10, levels 21, 21, 23, 23, 32, 33, 33, 36, 75%"};
    // Route 1 is map 12 and Power Plant is map 83, so the Route 1 line comes first.
    QTest::newRow("two maps, by map number")
        << red << "Pikachu"
        << QStringList{"Route 1 (12), land: slot 10, level 8, 1%",
                       "Power Plant (83), land: slots 3, 4, levels 20, 24, 25%"};
    QTest::newRow("a shared water table and a shared Super Rod group")
        << red << "Tentacool"
        << QStringList{"Cinnabar Island (8), Route 20 (31), Route 21 (32), Seafoam Islands (3) "
                       "(160), Super Rod: entry 1, level 15, 50%",
                       "Route 19 (30), Route 20 (31), water: slots 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                       "10, levels 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 100%"};
    // Super Rod groups are listed before the Old Rod and Good Rod entries, which hold for every
    // map.
    QTest::newRow("the Super Rod, then the Old Rod")
        << red << "Magikarp"
        << QStringList{"Pallet Town (0), Viridian City (1), Super Rod: entry 1, level 5, 100%",
                       "Every map, Old Rod: entry 1, level 5, 100%"};
    QTest::newRow("the Good Rod after every map")
        << red << "Goldeen"
        << QStringList{"Route 12 (23), Super Rod: entry 2, level 15, 25%",
                       "Every map, Good Rod: entry 1, level 10, 50%"};

    // Map 200's table lies past the pointer table's end marker, at 199.
    RomBuilder ended = RedFixture();
    // Map 200 gets a three-slot Mew table at 0xD300. The end marker at map 199 leaves that table
    // past the pointer table's end, so it is not searched.
    ended.Pointer(200, 0xD300).Block(0xD300, 3, {{50, Code("Mew")}});
    code::EndRedTableAt(ended, 199);
    QTest::newRow("a table after the end marker") << ended.Data() << "Mew" << QStringList{};
    RomBuilder open = ended;
    open.Pointer(RedEnd, 0xD400).Pointer(199, 0xD400);
    // Without one, no table holds, and nothing is read.
    QTest::newRow("no end marker: no table") << open.Data() << "Mew" << QStringList{};

    // This image has only Route 1's land table and no rod tables, so Magikarp is found on land
    // alone.
    RomBuilder noRods('R');
    noRods.Pointer(Route1, 0xE400).Block(0xE400, 25, {{5, rods::Magikarp}});
    QTest::newRow("no rod tables")
        << noRods.Data() << "Magikarp" << QStringList{"Route 1 (12), land: slot 1, level 5, 20%"};

    RomBuilder yellow('Y', rods::YellowSize);
    rods::PutYellowRods(yellow);
    QTest::newRow("Yellow's records") << yellow.Data() << "Horsea"
                                      << QStringList{"Pallet Town (0), Super Rod: entry 4, level "
                                                     "20, 11%",
                                                     "Route 12 (23), Super Rod: entry 4, level "
                                                     "25, 11%"};
}

// The result of FindSpeciesByName is dereferenced without a check, so every row must name a
// species it knows.
void TestSpeciesPlaces::places() {
    QFETCH(QByteArray, image);
    QFETCH(QString, species);
    QFETCH(QStringList, lines);
    RomImage rom;
    rom.SetData(image);
    QStringList found;
    for (const SpeciesPlace& place : FindSpeciesPlaces(rom, *FindSpeciesByName(species)))
        found << PlaceText(place);
    QCOMPARE(found, lines);
}

QTEST_MAIN(TestSpeciesPlaces)
#include "tst_species_places.moc"
