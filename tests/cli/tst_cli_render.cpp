// render through the real program: the exact pixels, the tints, the scale, every map into a
// folder, and what cannot be drawn.
#include "cli_run.h"
#include "map_fixture.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace cli_run;
using namespace map_fixture;

namespace {

// The gray of each shade, as the picture writes it.
int Gray(quint8 shade) {
    // Shade 0 is white and each step darkens by 85: shades 0 to 3 give 255, 170, 85 and 0.
    return 255 - 85 * shade;
}

// The expected gray at picture pixel (x, y): the route tile at (x / 8, y / 8), column x % 8 of the
// row TileRow gives; y % 8 is not used, so each row of a tile is expected alike. For (13, 5) that
// is tile (1, 0), column 5.
int RouteGray(int x, int y) {
    return Gray(TileRow(RouteTile(x / 8, y / 8))[size_t(x % 8)]);
}

} // namespace

// All slots share one temporary folder and the red.gb written into it at start; each slot writes
// its own file names there.
class TestCliRender : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString Rom;

  private slots:
    void initTestCase() {
        QVERIFY(Dir.isValid());
        // initTestCase runs before every other slot, so Rom is set when they read it.
        Rom = WriteRom(Dir, Build(RedPlaces()), QStringLiteral("red.gb"));
    }

    void writesTheExactPixelsInFourShades() {
        const QString png = Dir.filePath("route.png");
        const Result run = RunCli({"render", Rom, QString::number(Route), "-o", png});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        QImage image(png);
        // An unmarked picture is written as 8-bit grayscale at one pixel per game pixel.
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        QCOMPARE(image.size(), QSize(96, 64));
        // Every pixel is compared, and the first that differs fails the test with its coordinates.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x)
                if (qGray(image.pixel(x, y)) != RouteGray(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1,%2)").arg(x).arg(y)));
    }

    void marksAndScales() {
        const QString png = Dir.filePath("marked.png");
        const Result run =
            RunCli({"render", Rom, QString::number(Route), "--mark", "--scale", "3", "-o", png});
        QCOMPARE(run.Status, 0);
        QImage image(png);
        QCOMPARE(image.size(), QSize(288, 192));
        // Marking adds color, so the file is no longer grayscale.
        QVERIFY(!image.isGrayscale());
        // A square of none keeps its gray; a grass square is half green; a water square half
        // blue; a left shore half magenta. Each game pixel is 3 × 3.
        const auto at = [&image](int x, int y) { return image.pixel(3 * x + 1, 3 * y + 2); };
        QCOMPARE(at(0, 0), qRgb(255, 255, 255));
        QCOMPARE(at(8, 0), qRgb(0, 0, 0)); // the black tile, in a square of none
        // Marked squares average the gray with the mark color per channel, rounding down: grass
        // over gray 170 with (0, 200, 0) gives (85, 185, 85).
        QCOMPARE(at(32, 0), qRgb((170 + 0) / 2, (170 + 200) / 2, (170 + 0) / 2));
        // Water over gray 85 with (0, 90, 255): 85 / 2 = 42, 175 / 2 = 87, 340 / 2 = 170.
        QCOMPARE(at(64, 0), qRgb((85 + 0) / 2, (85 + 90) / 2, (85 + 255) / 2));
        QCOMPARE(at(0, 32), qRgb((255 + 220) / 2, (255 + 0) / 2, (255 + 220) / 2));
        // Two corners of the 3 × 3 block for game pixel (8, 0), at (24, 0) and (26, 2), must
        // match, so scaling repeats each pixel rather than blending.
        QCOMPARE(image.pixel(3 * 8, 0), image.pixel(3 * 8 + 2, 2));
    }

    void rendersEveryMapIntoAFolder() {
        RomBuilder broken = Build(RedPlaces());
        broken.Put(RedPlaces().Banks + 5, 0x7F);           // map 5's bank is past the image's end
        broken.Put(RedPlaces().Headers + 2 * 7 + 1, 0x90); // map 7's header is not in ROM
        const QString rom = WriteRom(Dir, broken, QStringLiteral("broken.gb"));
        const QString folder = Dir.filePath("all");
        // With two maps broken, --all still draws the rest but exits 1 and names each failure on
        // stderr.
        Result run = RunCli({"render", rom, "--all", folder});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Err.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"Map 5 \"Vermilion City\" cannot be drawn: its header pointer "
                              "7F:4000 leads outside the image",
                              "Map 7 \"Fuchsia City\" cannot be drawn: its header pointer "
                              "05:9000 leads outside the image"}));
        QCOMPARE(run.Out, QStringLiteral("Drew 246 of 248 maps into \"%1\"\n").arg(folder));
        // Pictures are named by the three-digit map number; the two broken maps leave no file at
        // all.
        const QStringList written = QDir(folder).entryList({"*.png"}, QDir::Files);
        QCOMPARE(written.size(), 246);
        QVERIFY(written.contains("000.png") && written.contains("012.png") &&
                written.contains("247.png"));
        QVERIFY(!written.contains("005.png") && !written.contains("007.png"));
        QCOMPARE(QImage(QDir(folder).filePath("012.png")).size(), QSize(96, 64));

        // The same run on the unbroken image exits 0 with nothing on stderr.
        run = RunCli({"render", Rom, "--all", Dir.filePath("good")});
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Err, QString());
    }

    void dumpJsonTellsEachMapsPicture() {
        RomBuilder broken = Build(RedPlaces());
        broken.Put(RedPlaces().Banks + 5, 0x7F);
        const QString rom = WriteRom(Dir, broken, QStringLiteral("dumped.gb"));
        // A map that cannot be drawn does not fail dump: it exits 0 and gives the reason as that
        // map's picture problem, worded as render words it after "cannot be drawn: ".
        const Result run = RunCli({"dump", rom, "--json"});
        QCOMPARE(run.Status, 0);
        // The maps array is indexed by map number, so maps[Route] is the route's entry.
        const QJsonArray maps = QJsonDocument::fromJson(run.Out.toUtf8())["maps"].toArray();
        QCOMPARE(maps[Route]["picture"].toObject(), (QJsonObject{{"width", 3},
                                                                 {"height", 2},
                                                                 {"tileset", 0},
                                                                 {"grassSquares", 8},
                                                                 {"waterSquares", 4},
                                                                 {"shoreSquares", 4}}));
        QCOMPARE(maps[Cave]["picture"]["grassSquares"].toInt(), 4);
        QCOMPARE(maps[5]["picture"].toObject(),
                 (QJsonObject{{"problem", "its header pointer 7F:4000 leads outside the image"}}));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("map the image has not")
            << QStringList{"render", "ROM", "250", "-o", "OUT"} << 1
            << QStringLiteral(
                   "Map 250 \"** Bad Map **\" cannot be drawn: the image has no map 250: "
                   "its tables end at map 247");
        QTest::newRow("no output") << QStringList{"render", "ROM", "12"} << 1
                                   << QStringLiteral("Give -o FILE, where the picture goes");
        QTest::newRow("map and --all") << QStringList{"render", "ROM", "12", "--all", "DIR"} << 1
                                       << QStringLiteral("Give MAP or --all DIR, not both");
        QTest::newRow("neither") << QStringList{"render", "ROM"} << 1
                                 << QStringLiteral("Give MAP, or --all DIR for every map");
        QTest::newRow("scale") << QStringList{"render", "ROM", "12", "-o", "OUT", "--scale", "0"}
                               << 1 << QStringLiteral("--scale \"0\" is not between 1 and 16");
        // A picture folder that does not exist fails with status 2; only a non-empty message is
        // required.
        QTest::newRow("folder missing")
            << QStringList{"render", "ROM", "12", "-o", "missing/OUT"} << 2 << QString();
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString out = Dir.filePath("refused.png");
        // Placeholders become real paths; missing/OUT must be replaced before OUT, or its OUT part
        // would be swapped first and the missing folder never named.
        arguments.replaceInStrings("ROM", Rom);
        arguments.replaceInStrings("missing/OUT", Dir.filePath("missing/x.png"));
        arguments.replaceInStrings("OUT", out);
        arguments.replaceInStrings("DIR", Dir.filePath("refused"));
        const Result run = RunCli(arguments);
        QCOMPARE(run.Status, status);
        if (!message.isEmpty())
            QVERIFY2(run.Err.startsWith(message), qPrintable(run.Err));
        else
            QVERIFY(!run.Err.isEmpty());
        // No refusal may write the picture or create the missing folder.
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(Dir.filePath("missing")));
    }
};

QTEST_GUILESS_MAIN(TestCliRender)
#include "tst_cli_render.moc"
