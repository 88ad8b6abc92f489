/*
 * Tests how map names are chosen: the cartridge's header labels for Red (248) and Yellow (249),
 * turning a label into words, using the release's names when a layout has at least as many maps as
 * its cartridge, and names read through a symbol file's map header tables. HeaderHack builds an
 * image whose MapHeaderPointers and MapHeaderBanks lead each map to a header address, with a
 * symbol file labelling those addresses; LayoutMapNames is then given that image, a layout built
 * by LayoutOf and the symbols. A map with no usable name falls back to "Map n".
 */
#include "layout/image_layout.h"
#include "layout/release.h"
#include "layout/symbol_file.h"
#include "maps/map_labels.h"
#include "maps/map_table.h"
#include "rom_builder.h"

#include <QTest>

using namespace corvessa;

namespace {

// Finds a release by name; an unknown name ends the test run through qFatal.
const Release& Row(const char* name) {
    for (const Release& row : Releases()) {
        if (row.Name == QLatin1String(name))
            return row;
    }
    qFatal("no such release");
}

// A layout with only its header's release and its map count set, all the naming code is given
// here.
ImageLayout LayoutOf(const Release* release, int maps) {
    ImageLayout layout;
    layout.HeaderRelease = release;
    layout.MapCount = maps;
    return layout;
}

// A hack's map headers: MapHeaderPointers at 01:4000, MapHeaderBanks at 01:5000, and map m's
// header in bank 0x12 at 0x4000 + 16 m, labelled as labels[m] says ("" for none).
struct HeaderHack {
    // The image covers bank 0x12 (0x48000 to 0x4BFFF), where the headers lie; only pointers and
    // bank bytes are written, not header contents.
    RomBuilder Rom{'R', 0x4C000};
    QByteArray Sym = "01:4000 MapHeaderPointers\n01:5000 MapHeaderBanks\n";

    explicit HeaderHack(const QStringList& labels) {
        for (int m = 0; m < labels.size(); ++m) {
            // Maps of one label share its header, as the unused numbers of the cartridge do.
            const qsizetype first = labels[m].isEmpty() ? m : labels.indexOf(labels[m]);
            // Map 7 gets 0x4000 + 16 × 7 = 0x4070.
            const int address = 0x4000 + 16 * int(first);
            // Pointer low byte first at 0x4000 + 2m, bank byte at 0x5000 + m.
            Rom.Put(0x4000 + 2 * m, quint8(address & 0xFF))
                .Put(0x4001 + 2 * m, quint8(address >> 8));
            Rom.Put(0x5000 + m, 0x12);
            // Only a label's first map writes the symbol line, so each header address is labelled
            // at most once; Saffron City at map 7 gives "12:4070 SaffronCity_h".
            if (!labels[m].isEmpty() && first == m)
                Sym += QStringLiteral("12:%1 %2\n")
                           .arg(address, 4, 16, QLatin1Char('0'))
                           .arg(labels[m])
                           .toLatin1();
        }
    }
};

} // namespace

class TestMapLabels : public QObject {
    Q_OBJECT
  private slots:
    void cartridgeLabels();
    void labelAsWords_data();
    void labelAsWords();
    void withoutSymbols_data();
    void withoutSymbols();
    void withSymbols();
    void symbolsWithoutHeaderTables();
    void labelsOfNoWordsNameNoMap();
};

void TestMapLabels::cartridgeLabels() {
    const auto red = CartridgeMapLabels(false);
    const auto yellow = CartridgeMapLabels(true);
    // Yellow has one map more than Red, at index 248.
    QCOMPARE(red.size(), size_t(248));
    QCOMPARE(yellow.size(), size_t(249));
    QCOMPARE(QLatin1String(red[0]), QLatin1String("PalletTown_h"));
    QCOMPARE(QLatin1String(red[10]), QLatin1String("SaffronCity_h"));
    QCOMPARE(QLatin1String(red[12]), QLatin1String("Route1_h"));
    QCOMPARE(QLatin1String(red[0x3F]), QLatin1String("CeruleanTradeHouse_h"));
    // The two lists differ at 0x3F although both end with AgathasRoom_h at 247.
    QCOMPARE(QLatin1String(yellow[0x3F]), QLatin1String("CeruleanMelaniesHouse_h"));
    QCOMPARE(QLatin1String(red[247]), QLatin1String("AgathasRoom_h"));
    QCOMPARE(QLatin1String(yellow[247]), QLatin1String("AgathasRoom_h"));
    QCOMPARE(QLatin1String(yellow[248]), QLatin1String("SummerBeachHouse_h"));
}

void TestMapLabels::labelAsWords_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::newRow("two words") << "SaffronCity_h"
                               << "Saffron City";
    QTest::newRow("number") << "Route1_h"
                            << "Route 1";
    QTest::newRow("floor") << "SilphCo11F_h"
                           << "Silph Co 11F";
    QTest::newRow("basement") << "MtMoonB1F_h"
                              << "Mt Moon B1F";
    QTest::newRow("acronym") << "SSAnne2FRooms_h"
                             << "SS Anne 2F Rooms";
    QTest::newRow("word after a number") << "Route2TradeHouse_h"
                                         << "Route 2 Trade House";
    QTest::newRow("no _h") << "NewTown"
                           << "New Town";
    QTest::newRow("underscores") << "New_Town_h"
                                 << "New Town";
    QTest::newRow("one word") << "Colosseum_h"
                              << "Colosseum";
}

void TestMapLabels::labelAsWords() {
    QFETCH(QString, label);
    QFETCH(QString, name);
    QCOMPARE(MapNameFromLabel(label), name);
}

void TestMapLabels::withoutSymbols_data() {
    QTest::addColumn<QString>("release");
    QTest::addColumn<int>("maps");
    QTest::addColumn<int>("probe");
    QTest::addColumn<QString>("name");
    // The release's names are used only when the layout holds at least as many maps as the
    // cartridge; numbers past it, or every map of a shorter layout, become "Map n".
    QTest::newRow("Red, as many maps") << "Red" << 248 << 10 << MapName(10);
    QTest::newRow("Red, last map") << "Red" << 248 << 247 << MapName(247);
    QTest::newRow("Red, more maps: its own") << "Red" << 252 << 7 << MapName(7);
    QTest::newRow("Red, more maps: past them") << "Red" << 252 << 250 << "Map 250";
    QTest::newRow("renumbered hack: fewer maps") << "Red" << 200 << 7 << "Map 7";
    QTest::newRow("renumbered hack: first map") << "Red" << 200 << 0 << "Map 0";
    QTest::newRow("Yellow, as many maps") << "Yellow" << 249 << 248 << MapName(248);
    QTest::newRow("Yellow, one fewer") << "Yellow" << 248 << 10 << "Map 10";
}

void TestMapLabels::withoutSymbols() {
    QFETCH(QString, release);
    QFETCH(int, maps);
    QFETCH(int, probe);
    QFETCH(QString, name);
    const ImageLayout layout = LayoutOf(&Row(release.toLatin1().constData()), maps);
    // An empty image and no symbol file, so only the release and map count decide.
    const std::vector<QString> names = LayoutMapNames(QByteArray(), layout, nullptr, release);
    QCOMPARE(int(names.size()), maps);
    QCOMPARE(names[probe], name);
}

void TestMapLabels::withSymbols() {
    // A renumbered hack: Saffron City's header at map 7, where the cartridge has Fuchsia City;
    // a new town at 8; map 9 without a label; a label of its own at 11; two labels at 12.
    QStringList labels = {QStringLiteral("PalletTown_h"),   QStringLiteral("ViridianCity_h"),
                          QStringLiteral("PewterCity_h"),   QStringLiteral("CeruleanCity_h"),
                          QStringLiteral("LavenderTown_h"), QStringLiteral("VermilionCity_h"),
                          QStringLiteral("CeladonCity_h"),  QStringLiteral("SaffronCity_h"),
                          QStringLiteral("NewTown_h"),      QString(),
                          QStringLiteral("SaffronCity_h"),  QStringLiteral("SaffronCity_h"),
                          QStringLiteral("Route1_h")};
    HeaderHack hack(labels);
    // Route 1's header is map 12's, 0x4000 + 16 × 12 = 0x40C0; the extra label there must not
    // change map 12's name.
    hack.Sym += "12:40c0 Route1Text\n"; // another label at Route 1's header
    const SymbolFile symbols = SymbolFile::Parse(hack.Sym);
    const std::vector<QString> names = LayoutMapNames(
        hack.Rom.Data(), LayoutOf(&Row("Red"), int(labels.size()) + 1), &symbols, "Red");
    QCOMPARE(names.size(), size_t(14));
    QCOMPARE(names[0], MapName(0));
    QCOMPARE(names[6], MapName(6));
    QCOMPARE(names[7], QStringLiteral("Saffron City"));
    QVERIFY(names[7] != MapName(7));
    QCOMPARE(names[8], QStringLiteral("New Town"));
    QCOMPARE(names[9], QStringLiteral("Map 9"));
    QCOMPARE(names[10], MapName(10));
    // Maps 10 and 11 reach Saffron City's label through map 7's header, yet keep the cartridge's
    // names.
    QCOMPARE(names[11], MapName(11)); // the cartridge's unused map points at Saffron City too
    QCOMPARE(names[12], MapName(12));
    QCOMPARE(names[13], QStringLiteral("Map 13")); // its header pointer leads to no label
}

void TestMapLabels::symbolsWithoutHeaderTables() {
    const SymbolFile symbols = SymbolFile::Parse("03:4eeb WildDataPointers\n");
    const std::vector<QString> names =
        LayoutMapNames(QByteArray(), LayoutOf(&Row("Red"), 200), &symbols, "Red");
    // The symbol file lacks MapHeaderPointers and MapHeaderBanks, and 200 maps is fewer than Red's
    // 248, so map 7 gets no name.
    QCOMPARE(names[7], QStringLiteral("Map 7"));
}

// Found by fuzzing: a header labelled "_h" or "_" gave its map an empty name.
void TestMapLabels::labelsOfNoWordsNameNoMap() {
    // Each label is distinct, so maps 0, 1 and 2 get headers 0x4000, 0x4010 and 0x4020, each
    // labelled.
    HeaderHack hack({QStringLiteral("_h"), QStringLiteral("_"), QStringLiteral("__h")});
    const SymbolFile symbols = SymbolFile::Parse(hack.Sym);
    const std::vector<QString> names =
        LayoutMapNames(hack.Rom.Data(), LayoutOf(&Row("Red"), 3), &symbols, "Red");
    // With 3 maps the cartridge's names are not used, and labels that give no words fall back to
    // "Map n".
    QCOMPARE(names, (std::vector<QString>{"Map 0", "Map 1", "Map 2"}));
}

QTEST_GUILESS_MAIN(TestMapLabels)
#include "tst_map_labels.moc"
