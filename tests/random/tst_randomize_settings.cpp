/*
 * Checks how settings text becomes RandomizeSettings and back, and how seed text is parsed. Each
 * `_data` slot fills a table of rows, and its test slot fetches one row at a time and runs
 * FromText, Text or ParseSeed on it. Round-trip rows pair an input with the exact canonical string
 * Text() must give. The test then parses that canonical string again to require equal settings.
 * Refusal and seed rows pin the whole CoreError message, so any change to the parser's wording
 * must be copied here.
 */
#include "core_error.h"
#include "randomize_settings.h"
#include "seed.h"

#include <QTest>

using namespace corvessa;

// Each slot with a `_data` twin is data-driven: QtTest runs the `_data` slot first, then the test
// once per row.
class TestRandomizeSettings : public QObject {
    Q_OBJECT
  private slots:
    void textRoundTrips_data();
    void textRoundTrips();
    void textsThisVersionRefuses_data();
    void textsThisVersionRefuses();
    void seeds_data();
    void seeds();
};

// Text() writes options in one fixed order whatever the input order, and always names the tables.
void TestRandomizeSettings::textRoundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("defaults") << "v1,area,tables=land+water+rods"
                              << "v1,area,tables=land+water+rods";
    QTest::newRow("land and water, as before rods were drawn") << "v1,area,tables=land+water"
                                                               << "v1,area,tables=land+water";
    // Both the ban names, in any case, and the numbers become dex numbers, written in ascending
    // order. pikachu and 25 merge into one entry, and Mew comes out as 151.
    QTest::newRow("every option, any order")
        << "v1,slots,ban=Mew+pikachu+25,tables=water+land,levels=20,catch-em-all,type-themes,"
           "no-legendaries,similar-strength"
        << "v1,slots,similar-strength,no-legendaries,type-themes,catch-em-all,levels=20,"
           "tables=land+water,ban=25+151";
    QTest::newRow("global, water only") << "v1,global,tables=water"
                                        << "v1,global,tables=water";
    QTest::newRow("rods only") << "v1,slots,tables=rods"
                               << "v1,slots,tables=rods";
    // With no tables= every kind is drawn, and the canonical form spells all three out.
    QTest::newRow("no tables named: all") << "v1,area"
                                          << "v1,area,tables=land+water+rods";
    // Missingno is never drawn, so its ban is no setting.
    QTest::newRow("Missingno banned") << "v1,area,ban=0+missingno"
                                      << "v1,area,tables=land+water+rods";
    // The second rules draw as the first where no evolution option is given, so such a string
    // is written as the first's.
    QTest::newRow("second rules, no evolution option")
        << "v2,slots,levels=5"
        << "v1,slots,levels=5,tables=land+water+rods";
    // evolve-by-level with no item level given gets item-evolution-level=30 written out, so the
    // default shows in the text.
    QTest::newRow("evolution options, in their place")
        << "v2,area,tables=land,evolve-by-level,same-stage,similar-strength"
        << "v2,area,similar-strength,same-stage,evolve-by-level,item-evolution-level=30,"
           "tables=land";
    QTest::newRow("same stage alone") << "v2,global,same-stage"
                                      << "v2,global,same-stage,tables=land+water+rods";
    // 100 is the top of the item level range (1 to 100), and levels=1 is a valid change.
    QTest::newRow("item level, edges")
        << "v2,slots,item-evolution-level=100,evolve-by-level,levels=1"
        << "v2,slots,evolve-by-level,item-evolution-level=100,levels=1,tables=land+water+rods";
    // Missingno is dropped even beside a real ban, and the remaining ban is written after tables.
    QTest::newRow("Missingno beside a ban") << "v1,area,ban=Missingno+Mew"
                                            << "v1,area,tables=land+water+rods,ban=151";
}

// FromText(canonical) must equal the first parse, so the canonical text is a fixed point: parsing
// and writing it again changes nothing.
void TestRandomizeSettings::textRoundTrips() {
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    const RandomizeSettings settings = RandomizeSettings::FromText(text);
    QCOMPARE(settings.Text(), canonical);
    QCOMPARE(RandomizeSettings::FromText(canonical), settings);
}

// Messages are compared whole, so these rows pin the wording each refusal uses.
void TestRandomizeSettings::textsThisVersionRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("another version")
        << "v3,area"
        << "Settings \"v3,area\" are not of this version's kind, which start with \"v1,\" or "
           "\"v2,\"";
    // The first rules' strings give the bytes they always gave: they cannot take an option
    // that came later.
    QTest::newRow("same stage under the first rules")
        << "v1,area,same-stage"
        << "Setting \"same-stage\" came with the second drawing rules: its settings start with "
           "\"v2,\"";
    QTest::newRow("item level under the first rules")
        << "v1,area,evolve-by-level,item-evolution-level=20"
        << "Setting \"evolve-by-level\" came with the second drawing rules: its settings start "
           "with \"v2,\"";
    // Under v2 the item level alone is refused. Under v1 the message names evolve-by-level, not
    // the item level beside it.
    QTest::newRow("item level without evolving by level")
        << "v2,area,item-evolution-level=20"
        << "--item-evolution-level goes with --evolve-by-level alone: without it no species "
           "moves along its line";
    QTest::newRow("item level 0") << "v2,area,evolve-by-level,item-evolution-level=0"
                                  << "Stone and trade level \"0\" is not from 1 to 100";
    QTest::newRow("unknown mode") << "v1,table"
                                  << "Unknown mode \"table\": slots, area or global";
    QTest::newRow("unknown setting") << "v1,area,shiny"
                                     << "Unknown setting \"shiny\"";
    // The level change accepts 0 to 100, unlike the item level, which starts at 1.
    QTest::newRow("levels past 100") << "v1,area,levels=101"
                                     << "Level change \"101\" is not from 0 to 100";
    QTest::newRow("unknown species") << "v1,area,ban=Agumon"
                                     << "Unknown species \"Agumon\"";
    QTest::newRow("fishing") << "v1,area,tables=land+fishing"
                             << "Unknown kind of table \"fishing\": land, water or rods";
    // Mode clashes are refused while parsing, before any image is read.
    QTest::newRow("global, catch-em-all")
        << "v1,global,catch-em-all"
        << "--catch-em-all cannot go with --mode global: fewer species appear in the wild than "
           "exist, and global maps them one to one";
    QTest::newRow("global, type themes")
        << "v1,global,type-themes"
        << "--type-themes cannot go with --mode global: one mapping for the whole game cannot "
           "give each table a type of its own";
}

// QFAIL ends the row if FromText returns. Only CoreError is caught here, so another exception type
// escapes this catch.
void TestRandomizeSettings::textsThisVersionRefuses() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        RandomizeSettings::FromText(text);
        QFAIL("no error");
    } catch (const CoreError& e) {
        QCOMPARE(e.message(), message);
    }
}

// The window and the command line read a seed the same way; -1 is refused, not wrapped round.
void TestRandomizeSettings::seeds_data() {
    // Invalid rows carry a seed of 0 that is never compared, because ParseSeed throws before the
    // comparison.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("0") << "0" << true << quint64(0);
    QTest::newRow("spaces around") << " 42 " << true << quint64(42);
    // This is the largest quint64. One more must be refused, not wrapped round to 0.
    QTest::newRow("largest") << "18446744073709551615" << true << quint64(18446744073709551615u);
    QTest::newRow("one past") << "18446744073709551616" << false << quint64(0);
    // Signs and hex are refused, so only plain decimal digits, with spaces around them trimmed,
    // make a seed.
    QTest::newRow("-1") << "-1" << false << quint64(0);
    QTest::newRow("+1") << "+1" << false << quint64(0);
    QTest::newRow("hex") << "0x10" << false << quint64(0);
    QTest::newRow("empty") << "" << false << quint64(0);
}

void TestRandomizeSettings::seeds() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint64, seed);
    // A failing QCOMPARE returns from the slot, so QVERIFY(valid) runs only after the value
    // matched. A throw lands in the catch, which requires an invalid row and a message quoting the
    // trimmed text.
    try {
        QCOMPARE(ParseSeed(text), seed);
        QVERIFY(valid);
    } catch (const CoreError& e) {
        QVERIFY2(!valid, qPrintable(e.message()));
        QCOMPARE(e.message(), QString("Seed \"%1\" is not a number from 0 to 18446744073709551615")
                                  .arg(text.trimmed()));
    }
}

QTEST_APPLESS_MAIN(TestRandomizeSettings)
#include "tst_randomize_settings.moc"
