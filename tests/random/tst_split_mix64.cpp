/*
 * Pins SplitMix64 to fixed outputs for several seeds, then checks the draws built on Next: Below
 * and Between for bounded values, Shuffle for permutations and StreamFor for separate seeded
 * streams. Every expected value depends on how many outputs each call uses, so changing a
 * rejection rule or the swap order changes the numbers here.
 */
#include "split_mix64.h"

#include <QTest>

using namespace corvessa;

class TestSplitMix64 : public QObject {
    Q_OBJECT
  private slots:
    void knownOutputs_data();
    void knownOutputs();
    void boundedDraws();
    void drawRejectsTheRangeAModuloWouldFavour();
    void shuffleIsFisherYatesFromTheEnd();
    void streamsDifferByPurpose();
};

void TestSplitMix64::knownOutputs_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<quint64>("first");
    QTest::addColumn<quint64>("second");
    QTest::addColumn<quint64>("third");
    // Seed 0 is the published reference sequence.
    QTest::newRow("0") << quint64(0) << quint64(0xE220A8397B1DCDAFULL)
                       << quint64(0x6E789E6AA1B965F4ULL) << quint64(0x06C45D188009454FULL);
    QTest::newRow("42") << quint64(42) << quint64(0xBDD732262FEB6E95ULL)
                        << quint64(0x28EFE333B266F103ULL) << quint64(0x47526757130F9F52ULL);
    // With the all-ones seed, the state addition wraps modulo 2^64.
    QTest::newRow("2^64 - 1") << quint64(0xFFFFFFFFFFFFFFFFULL) << quint64(0xE4D971771B652C20ULL)
                              << quint64(0xE99FF867DBF682C9ULL) << quint64(0x382FF84CB27281E9ULL);
}

void TestSplitMix64::knownOutputs() {
    QFETCH(quint64, seed);
    QFETCH(quint64, first);
    QFETCH(quint64, second);
    QFETCH(quint64, third);
    SplitMix64 random(seed);
    QCOMPARE(random.Next(), first);
    QCOMPARE(random.Next(), second);
    QCOMPARE(random.Next(), third);
}

void TestSplitMix64::boundedDraws() {
    SplitMix64 random(42);
    QList<quint64> draws;
    for (int i = 0; i < 10; ++i)
        draws << random.Below(6);
    // Bounded draws use outputs in order, so this sequence follows from seed 42's outputs.
    QCOMPARE(draws, (QList<quint64>{1, 1, 0, 0, 4, 0, 1, 2, 1, 2}));
    SplitMix64 one(1);
    // A bound of 1 leaves 0 as the only value.
    QCOMPARE(one.Below(1), quint64(0));
    SplitMix64 range(42);
    // Between is inclusive, so 90 to 110 spans 21 values, and seed 42's first output gives 90 plus
    // that output mod 21.
    QCOMPARE(range.Between(90, 110), qint64(90 + 0xBDD732262FEB6E95ULL % 21));
}

// For a bound of 2^63 + 1, 2^63 - 1 of the 2^64 values would fold onto the low half. Seed 7's
// first two outputs lie there, so the first draw is the third output.
void TestSplitMix64::drawRejectsTheRangeAModuloWouldFavour() {
    const quint64 bound = 0x8000000000000001ULL;
    SplitMix64 random(7);
    QCOMPARE(random.Below(bound), quint64(0xE6984080BAB12A02ULL % bound));
    // The next draw takes the following output, so rejected outputs are not used again.
    QCOMPARE(random.Below(bound), quint64(0x953AEB70673E29CBULL % bound));
}

void TestSplitMix64::shuffleIsFisherYatesFromTheEnd() {
    SplitMix64 random(42);
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    random.Shuffle(items);
    QCOMPARE(items, (std::vector<int>{0, 9, 5, 8, 6, 4, 7, 2, 1, 3}));
    std::vector<int> none;
    // An empty vector must pass through without drawing or failing.
    random.Shuffle(none);
    QVERIFY(none.empty());
}

void TestSplitMix64::streamsDifferByPurpose() {
    SplitMix64 species = StreamFor(42, 1);
    // This differs from seed 42's plain first output, so StreamFor mixes the purpose into the
    // seed.
    QCOMPARE(species.Next(), quint64(0x3D9F26595633B8D3ULL));
    QVERIFY(StreamFor(42, 2).Next() != StreamFor(42, 1).Next());
    QVERIFY(StreamFor(43, 1).Next() != StreamFor(42, 1).Next());
}

QTEST_APPLESS_MAIN(TestSplitMix64)
#include "tst_split_mix64.moc"
