/*
 * Checks that ReadSpeciesStats finds each release's base stats in its own place, in images built
 * by the stats fixture with decoy tables for the other releases, and that it reads Mew both where
 * it sits apart from the table and where it sits inside it. Images with no table, an entry out of
 * order or a table cut short must all throw CoreError with the same message. The last test pins
 * the type code to name lookup.
 */
#include "core_error.h"
#include "release_fixture.h"
#include "species_stats.h"
#include "stats_fixture.h"

#include <QTest>

using namespace corvessa;
using namespace stats_fixture;

namespace {

// An image of the game: 'G' is a Japanese Green, told by its header, the others by the letter.
RomBuilder GameRom(char game, qsizetype size) {
    // A Japanese Green image is not told by a letter, so its header is written into the image
    // instead.
    if (game == 'G')
        return ReleaseRom(release_headers::JapanGreen, 0xCF61, 248, size);
    return RomBuilder(game, size);
}

} // namespace

class TestSpeciesStats : public QObject {
    Q_OBJECT
  private slots:
    void readFromTheGamesOwnPlaces_data();
    void readFromTheGamesOwnPlaces();
    void missingOrMisplacedEntries_data();
    void missingOrMisplacedEntries();
    void typeNames();
};

void TestSpeciesStats::readFromTheGamesOwnPlaces_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("dex");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("type1");
    QTest::addColumn<int>("type2");
    QTest::addColumn<int>("catchRate");
    QTest::newRow("Red Bulbasaur") << 'R' << 1 << 0x99 << 253 << 0x16 << 0x03 << 45;
    QTest::newRow("Blue Mewtwo") << 'B' << 150 << 0x83 << 590 << 0x18 << 0x18 << 3;
    QTest::newRow("Red Mew, apart") << 'R' << 151 << 0x15 << 500 << 0x18 << 0x18 << 45;
    QTest::newRow("Yellow Mew, in the table") << 'Y' << 151 << 0x15 << 500 << 0x18 << 0x18 << 45;
    QTest::newRow("Yellow Mewtwo") << 'Y' << 150 << 0x83 << 590 << 0x18 << 0x18 << 3;
    QTest::newRow("Japanese Green Bulbasaur") << 'G' << 1 << 0x99 << 253 << 0x16 << 0x03 << 45;
    QTest::newRow("Japanese Green Mew") << 'G' << 151 << 0x15 << 500 << 0x18 << 0x18 << 45;
}

void TestSpeciesStats::readFromTheGamesOwnPlaces() {
    QFETCH(char, letter);
    QFETCH(int, dex);
    QFETCH(int, code);
    QFETCH(int, total);
    QFETCH(int, type1);
    QFETCH(int, type2);
    QFETCH(int, catchRate);
    RomBuilder rom = GameRom(letter, ImageSize);
    // What the other releases keep where this one has none must not be read.
    for (char other : {'R', 'Y', 'G'})
        PutStats(rom, other);
    // The tested release's own entries go in after every release's decoys, so a read from another
    // release's place would give the wrong values.
    PutStats(rom, letter, {Bulbasaur, Mewtwo, Mew});
    const std::vector<SpeciesStats> stats = ReadSpeciesStats(rom.Image());
    QCOMPARE(int(stats.size()), DexCount);
    // Dex numbers start at 1, so Mew (151) is stats[150].
    const SpeciesStats& one = stats[size_t(dex - 1)];
    QCOMPARE(one.Dex, dex);
    QCOMPARE(int(one.Code), code);
    QCOMPARE(one.Total(), total);
    QCOMPARE(int(one.Type1), type1);
    QCOMPARE(int(one.Type2), type2);
    QCOMPARE(int(one.CatchRate), catchRate);
    // Single-type species store the same code twice (0x18, 0x18), so this also covers HasType on a
    // repeated type.
    QVERIFY(one.HasType(quint8(type2)));
}

void TestSpeciesStats::missingOrMisplacedEntries_data() {
    // A table that fails its check is not found at all.
    const QString NoTable = QStringLiteral("Corvessa finds no base stats table in this image, "
                                           "which similar strength and type themes draw from");
    QTest::addColumn<char>("letter");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<int>("wrongDex");
    QTest::addColumn<QString>("message");
    // Nothing is overwritten in this row, so the error comes from the image size alone.
    QTest::newRow("no table") << 'R' << qsizetype(0x10000) << 0 << NoTable;
    QTest::newRow("entry 100 out of order") << 'B' << ImageSize << 100 << NoTable;
    QTest::newRow("Red without Mew apart") << 'R' << ImageSize << 151 << NoTable;
    // The image stops 27 bytes past the start of entry 151, so Yellow's Mew inside the table
    // cannot be read whole.
    QTest::newRow("Yellow cut short before Mew")
        << 'Y' << qsizetype(TableOffset + 150 * StatsEntrySize + 27) << 0 << NoTable;
}

void TestSpeciesStats::missingOrMisplacedEntries() {
    QFETCH(char, letter);
    QFETCH(qsizetype, size);
    QFETCH(int, wrongDex);
    QFETCH(QString, message);
    RomBuilder rom = GameRom(letter, size);
    PutStats(rom, letter);
    // Writes the next dex number into the entry's first byte, so entry 100 reads as 101 and fails
    // the table's check.
    if (wrongDex > 0)
        rom.Put(EntryOffset(letter, wrongDex), quint8(wrongDex + 1));
    try {
        ReadSpeciesStats(rom.Image());
        // Only reached if the read throws nothing.
        QFAIL("no error");
    } catch (const CoreError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestSpeciesStats::typeNames() {
    QCOMPARE(int(TypeCodes().size()), 15);
    QCOMPARE(TypeName(0x00), QString("Normal"));
    QCOMPARE(TypeName(0x07), QString("Bug"));
    QCOMPARE(TypeName(0x1A), QString("Dragon"));
    // Codes between named types, such as 0x06 and 0x13, have no name.
    QCOMPARE(TypeName(0x06), std::nullopt);
    QCOMPARE(TypeName(0x13), std::nullopt);
}

QTEST_APPLESS_MAIN(TestSpeciesStats)
#include "tst_species_stats.moc"
