/*
 * Checks map drawing and map-table discovery against fixture cartridges built in memory. Each test
 * builds an image with RomBuilder from a set of Places. It reads the image's MapLayout to see
 * where the header, bank and tileset tables were found and from which source: the game's code, a
 * release's offsets or a symbol file. It then calls DrawMap and compares pixel shades, square
 * kinds or an error message. Bytes are patched with Put before Image() is taken, so each patch
 * shows up in the layout that image reads.
 */
#include "core_error.h"
#include "layout/release.h"
#include "layout/symbol_file.h"
#include "map_fixture.h"
#include "maps/map_picture.h"
#include "maps/map_tables.h"
#include "release_fixture.h"
#include "rom/rom_image.h"

#include <QTest>
#include <memory>

using namespace corvessa;
using namespace map_fixture;

// Registering these types lets QFETCH carry Places values and Release pointers as test data
// columns.
Q_DECLARE_METATYPE(map_fixture::Places)
Q_DECLARE_METATYPE(const corvessa::Release*)

namespace {

// One-letter aliases keep the expected square rows in squareKinds_data laid out as a readable
// grid.
constexpr SquareKind N = SquareKind::None;
constexpr SquareKind G = SquareKind::Grass;
constexpr SquareKind A = SquareKind::Anywhere;
constexpr SquareKind W = SquareKind::Water;
constexpr SquareKind S = SquareKind::Shore;

// Adds one data row per fixture cartridge, so a test that calls it runs once with Red places and
// once with Yellow places.
void Cartridges() {
    QTest::addColumn<Places>("places");
    QTest::newRow("Red") << RedPlaces();
    QTest::newRow("Yellow") << YellowPlaces();
}

// Returns the message of the CoreError that DrawMap throws, or an empty string when the map draws,
// so a data row can hold the expected failure text.
QString DrawError(const RomImage& image, int map) {
    try {
        DrawMap(image, map);
    } catch (const CoreError& error) {
        return error.message();
    }
    return QString();
}

} // namespace

class TestMapPicture : public QObject {
    Q_OBJECT

  private slots:
    void drawsTheRouteFromItsOwnTiles_data() { Cartridges(); }
    // The tables must be found by reading the game's code, at exactly the Places offsets, before
    // the route is drawn at 96×64 pixels with tileset 0.
    void drawsTheRouteFromItsOwnTiles() {
        QFETCH(Places, places);
        const RomImage image = Build(places).Image();
        const MapTables& tables = image.MapLayout();
        QVERIFY2(tables.Problem.isEmpty(), qPrintable(tables.Problem));
        QCOMPARE(*tables.Headers.Offset, places.Headers);
        QCOMPARE(*tables.Banks.Offset, places.Banks);
        QCOMPARE(*tables.Tilesets.Offset, places.Tilesets);
        QCOMPARE(tables.Headers.Source, TableSource::FromCode);

        const MapPicture picture = DrawMap(image, Route);
        QCOMPARE(picture.WidthBlocks, RouteWidth);
        QCOMPARE(picture.HeightBlocks, RouteHeight);
        QCOMPARE(picture.Width, 96);
        QCOMPARE(picture.Height, 64);
        QCOMPARE(picture.Tileset, 0);
        // Each pixel is compared with element x % 8 of the fixture tile at tile position (x / 8, y
        // / 8); the first mismatch fails with its coordinates and both shades.
        for (int y = 0; y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                const quint8 expected = TileRow(RouteTile(x / 8, y / 8))[size_t(x % 8)];
                const quint8 drawn = picture.Shades[size_t(y * picture.Width + x)];
                if (drawn != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1,%2): %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(drawn)
                                         .arg(expected)));
            }
        }
    }

    // Red tests the rate at a square's bottom right tile and the table at its bottom left, so
    // a left shore has the water rate and the land table; Yellow tests the bottom left for both.
    void squareKinds_data() {
        QTest::addColumn<Places>("places");
        QTest::addColumn<int>("map");
        QTest::addColumn<std::vector<SquareKind>>("kinds");
        // The route's squares, row by row: Mixed Meadow Lake / LeftShore Plain Meadow.
        QTest::newRow("Red route")
            << RedPlaces() << Route << std::vector<SquareKind>{N, N, G, G, W, W, N, N, G, G, W, W,
                                                               S, S, N, N, G, G, S, S, N, N, G, G};
        // Only the third square row differs from Red's: the LeftShore block's squares read None
        // instead of Shore, since both tests look at the same tile.
        QTest::newRow("Yellow route")
            << YellowPlaces() << Route
            << std::vector<SquareKind>{N, N, G, G, W, W, N, N, G, G, W, W,
                                       N, N, N, N, G, G, N, N, N, N, G, G};
        // Every square of the cave reads Anywhere, whatever its tiles, under both cartridges'
        // rules.
        QTest::newRow("Red cave: anywhere")
            << RedPlaces() << Cave << std::vector<SquareKind>{A, A, A, A};
        QTest::newRow("Yellow cave: anywhere")
            << YellowPlaces() << Cave << std::vector<SquareKind>{A, A, A, A};
        QTest::newRow("Red forest: its grass only")
            << RedPlaces() << Forest << std::vector<SquareKind>{N, N, G, G, N, N, G, G};
        // Map 0 lies below the first indoor map ($25) and has no grass or water squares, so every
        // square is None.
        QTest::newRow("Red outdoor plain map")
            << RedPlaces() << 0 << std::vector<SquareKind>{N, N, N, N};
    }
    void squareKinds() {
        QFETCH(Places, places);
        QFETCH(int, map);
        QFETCH(std::vector<SquareKind>, kinds);
        // KindsProblem must be empty, since Squares holds no kinds when the encounter test cannot
        // be read.
        const MapPicture picture = DrawMap(Build(places).Image(), map);
        QVERIFY(picture.KindsProblem.isEmpty());
        QCOMPARE(picture.Squares, kinds);
    }

    void rulesComeFromTheCode() {
        const RomImage red = Build(RedPlaces()).Image();
        // These values come from the encounter-test code in the fixture image: column 1 for the
        // rate tile, column 0 for the table tile, $25 for the first indoor map.
        const EncounterRules& rules = *red.MapLayout().Rules;
        QCOMPARE(rules.RateColumn, 1);
        QCOMPARE(rules.TableColumn, 0);
        QCOMPARE(rules.FirstIndoorMap, 0x25);
        QCOMPARE(rules.ForestTileset, ForestTileset);
        // A hack whose test starts indoor encounters later: the cave is outdoors now.
        RomBuilder later = Build(RedPlaces());
        // Writing Cave + 1 at Encounter + 25 moves the first indoor map past the cave, so its four
        // squares turn from Anywhere to None.
        later.Put(RedPlaces().Encounter + 25, quint8(Cave + 1));
        QCOMPARE(DrawMap(later.Image(), Cave).Squares, (std::vector<SquareKind>{N, N, N, N}));
    }

    void eachReleaseDrawsFromItsOwnOffsets_data() {
        QTest::addColumn<const Release*>("row");
        // Only releases with a nonzero MapHeaderPointers offset get a row.
        for (const Release& row : Releases()) {
            if (row.Labels.MapHeaderPointers != 0)
                QTest::newRow(row.Name.data()) << &row;
        }
    }

    // Each cartridge's map tables, where its own offsets put them and with no code to find
    // them by: the route draws from them, as on the cartridge it is.
    void eachReleaseDrawsFromItsOwnOffsets() {
        QFETCH(const Release*, row);
        const bool yellow = row->Game == QLatin1String("Yellow");
        const FixtureHeader header{row->Header.Title, row->Header.Maker, row->Header.CartridgeType,
                                   row->Header.Destination, row->Header.Version};
        RomBuilder rom =
            ReleaseRom(header, row->Labels.WildDataPointers, row->WildEndMap, 0x100000);
        const qint32 headers = row->Labels.MapHeaderPointers;
        // The second field is the header table's offset over 0x4000, or 0 below 0x4000: $01AE
        // gives 0.
        const Places at{headers,
                        headers < 0x4000 ? 0 : headers / 0x4000,
                        row->Labels.MapHeaderBanks,
                        row->Labels.Tilesets,
                        (yellow ? YellowPlaces() : RedPlaces()).Encounter,
                        row->WildEndMap,
                        yellow};
        PutMaps(rom, at);
        // The start of the tileset table's 0x4000-byte bank plus 0x100: for Tilesets at $C7BE that
        // is $C000 + $100 = $C100.
        const qint32 tilesetLoader = (at.Tilesets / 0x4000) * 0x4000 + 0x0100;
        // Zeroing 24 bytes at each of these four places leaves no code to find the tables by, so
        // they can only come from the release's offsets.
        for (qint32 code : {0x1000, 0x1100, 0x3000, tilesetLoader})
            for (int i = 0; i < 24; ++i)
                rom.Put(code + i, 0);

        const RomImage image = rom.Image();
        // A European member's header names its family, which shares its map tables.
        QVERIFY(image.Layout().HeaderRelease);
        QCOMPARE(image.Layout().HeaderRelease->Labels.Tilesets, at.Tilesets);
        QVERIFY2(image.MapLayout().Problem.isEmpty(), qPrintable(image.MapLayout().Problem));
        // FromRelease shows both tables were taken from the release's offsets rather than found
        // through code.
        QCOMPARE(image.MapLayout().Headers.Source, TableSource::FromRelease);
        QCOMPARE(image.MapLayout().Tilesets.Source, TableSource::FromRelease);
        const MapPicture route = DrawMap(image, Route);
        QCOMPARE(route.WidthBlocks, RouteWidth);
        // The route must draw pixel for pixel as in the Red fixture with its code intact.
        QCOMPARE(route.Shades, DrawMap(Build(RedPlaces()).Image(), Route).Shades);
    }

    void aSymbolFileOfAnotherBuildDrawsNothing_data() {
        QTest::addColumn<QByteArray>("sym");
        QTest::addColumn<QString>("note");
        // A label is bank:address; 03:423d is 3 × $4000 + $023D = $C23D, the offset the code
        // reads, so this file agrees and is kept.
        QTest::newRow("agrees with the code")
            << QByteArray("00:01ae MapHeaderPointers\n03:423d MapHeaderBanks\n03:47be Tilesets\n")
            << QString();
        // One disagreeing label is enough to set the whole file aside, even beside a label that
        // agrees.
        QTest::newRow("moves the header pointers")
            << QByteArray("00:0200 MapHeaderPointers\n03:423d MapHeaderBanks\n")
            << "red.sym is not from this build: it puts MapHeaderPointers at $0200, the code "
               "reads $01AE";
        QTest::newRow("moves the header banks")
            << QByteArray("03:4300 MapHeaderBanks\n")
            << "red.sym is not from this build: it puts MapHeaderBanks at $C300, the code reads "
               "$C23D";
        QTest::newRow("moves the tilesets")
            << QByteArray("03:4800 Tilesets\n")
            << "red.sym is not from this build: it puts Tilesets at $C800, the code reads $C7BE";
    }

    // A symbol file whose map tables lie elsewhere than the game's code reads them is from
    // another build, and set aside whole: the map is drawn from the tables the code reads.
    void aSymbolFileOfAnotherBuildDrawsNothing() {
        QFETCH(QByteArray, sym);
        QFETCH(QString, note);
        RomImage image = Build(RedPlaces()).Image();
        // UseSymbols checks the file's map-table labels against the offsets the code reads and
        // records the reason for a refusal in Layout().SetAside.
        image.UseSymbols(std::make_shared<const SymbolFile>(SymbolFile::Parse(sym)),
                         QStringLiteral("red.sym"));
        QCOMPARE(image.Layout().SetAside, note);
        // A set-aside file leaves Symbols() null; an agreeing one stays in use.
        QCOMPARE(image.Symbols() == nullptr, !note.isEmpty());
        // Either way the tables stay at the offsets the code reads, so the drawing matches an
        // image with no symbols at all.
        QCOMPARE(image.MapLayout().Headers.Offset, std::optional<qint32>(RedPlaces().Headers));
        QCOMPARE(image.MapLayout().Tilesets.Offset, std::optional<qint32>(RedPlaces().Tilesets));
        QCOMPARE(DrawMap(image, Route).Shades, DrawMap(Build(RedPlaces()).Image(), Route).Shades);
    }

    // Without the code, a cartridge's tables are found at its release's offsets; a symbol file
    // comes first.
    void symbolsThenTheReleaseWhereTheCodeIsGone() {
        RomBuilder rom = Build(RedPlaces());
        // Zeroing 24 bytes at $1000, $1100 and $C100 removes the code the tables are found by, as
        // in eachReleaseDrawsFromItsOwnOffsets.
        for (qint32 at : {0x1000, 0x1100, 0xC100})
            for (int i = 0; i < 24; ++i)
                rom.Put(at + i, 0);
        RomImage image = rom.Image();
        QVERIFY2(image.MapLayout().Problem.isEmpty(), qPrintable(image.MapLayout().Problem));
        QCOMPARE(image.MapLayout().Headers.Source, TableSource::FromRelease);
        QCOMPARE(image.MapLayout().Tilesets.Source, TableSource::FromRelease);
        // A hack that moved them, its code gone: the release's bytes are not its tables.
        RomBuilder moved = rom;
        // Bank 0 for the first map makes the release's header table fail its check, so no source
        // holds and Problem names the release attempt.
        moved.Put(RedPlaces().Banks, 0);
        QVERIFY(moved.Image().MapLayout().Problem.startsWith(
            QStringLiteral("no map header table holds (from release: ")));
        // Given to the image whose code is gone, the agreeing symbol file becomes the source,
        // ahead of the release's offsets.
        image.UseSymbols(std::make_shared<const SymbolFile>(
                             SymbolFile::Parse("00:01ae MapHeaderPointers\n03:423d MapHeaderBanks\n"
                                               "03:47be Tilesets\n")),
                         QStringLiteral("red.sym"));
        QVERIFY2(image.MapLayout().Problem.isEmpty(), qPrintable(image.MapLayout().Problem));
        QCOMPARE(image.MapLayout().Headers.Source, TableSource::FromSymbols);
        QCOMPARE(DrawMap(image, Route).WidthBlocks, RouteWidth);
    }

    void kindsUnknownWithoutTheTest() {
        RomBuilder rom = Build(RedPlaces());
        // Zeroing the first byte of the encounter test leaves no test the reader recognises; the
        // map still draws, with its kinds unknown.
        rom.Put(RedPlaces().Encounter, 0);
        const MapPicture picture = DrawMap(rom.Image(), Route);
        QVERIFY(picture.Squares.empty());
        QCOMPARE(picture.KindsProblem,
                 QStringLiteral("its code has no encounter test that Corvessa reads"));
        // KindAt still answers, with None, when Squares is empty.
        QCOMPARE(picture.KindAt(0, 0), SquareKind::None);
    }

    void whatCannotBeDrawnIsSaid_data() {
        QTest::addColumn<qint32>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("map");
        QTest::addColumn<QString>("why");
        // The messages place the route's header at $14020. The rows patch byte 0 (tileset), byte 2
        // (first figure of the size), byte 1 (second figure) and byte 4 (part of the block-data
        // address).
        const qint32 routeHeader = MapData + 0x20;
        QTest::newRow("block data outside its bank")
            << routeHeader + 4 << 0x80 << Route
            << QStringLiteral("its block data at 05:8010 runs outside its bank");
        // A zero dimension is refused with the same message as one too big for the buffer.
        QTest::newRow("no width") << routeHeader + 2 << 0 << Route
                                  << QStringLiteral("its header at $14020 gives 0×2 blocks, "
                                                    "which the game's map buffer does not hold");
        QTest::newRow("too big for the buffer")
            << routeHeader + 1 << 200 << Route
            << QStringLiteral("its header at $14020 gives 3×200 blocks, which the game's map "
                              "buffer does not hold");
        QTest::newRow("tileset past the game's")
            << routeHeader << 0x90 << Route
            << QStringLiteral("its tileset 144 is not one the image holds");
        // Tile $60 is one past the last loaded index, $5F.
        QTest::newRow("a tile past those loaded")
            << TileData + 16 * Mixed << 0x60 << Route
            << QStringLiteral("its block 4 uses tile $60, past the $60 tiles the game loads for "
                              "a map");
        // Map 248 is one past the fixture's last map, 247.
        QTest::newRow("map past the tables") << qint32(0) << 0 << 248
                                             << QStringLiteral("the image has no map 248: its "
                                                               "tables end at map 247");
    }
    void whatCannotBeDrawnIsSaid() {
        QFETCH(qint32, offset);
        QFETCH(int, value);
        QFETCH(int, map);
        QFETCH(QString, why);
        RomBuilder rom = Build(RedPlaces());
        // Offset 0 marks a row that needs no patch.
        if (offset)
            rom.Put(offset, quint8(value));
        QCOMPARE(DrawError(rom.Image(), map), why);
    }

    void headerTablesThatDoNotHoldAreRefused() {
        RomBuilder rom = Build(RedPlaces());
        rom.Put(RedPlaces().Banks, 0); // the first map's bank 0: the table is not one
        const RomImage image = rom.Image();
        // Found() is false, and DrawMap throws the layout's Problem as its error instead of
        // drawing.
        QVERIFY(!image.MapLayout().Headers.Found());
        QVERIFY(image.MapLayout().Problem.startsWith(QStringLiteral("no map header table holds")));
        QCOMPARE(DrawError(image, Route), image.MapLayout().Problem);
    }
};

QTEST_GUILESS_MAIN(TestMapPicture)
#include "tst_map_picture.moc"
