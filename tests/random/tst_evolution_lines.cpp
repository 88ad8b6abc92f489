/*
 * Tests how EvolutionLines answers questions about a species' line, using the fixture's game
 * lines, lines read back from a cartridge image, and a hand-made table that loops. TableOf turns
 * an evo::Lines map into the EvolutionTable the class is built from, and GameLines wraps that with
 * an item evolution level. The data-driven rows give the expected basic form, stage, finality,
 * needed level and whole line for sample species. They also give which stages may stand at a given
 * level.
 */
#include "evolution_lines.h"
#include "lines_fixture.h"

#include <QTest>

using namespace corvessa;

namespace {

// Copies each species' step list into From at the index of its dex number. Species the map does
// not name keep the default-constructed entry, so they have no steps.
EvolutionTable TableOf(const evo::Lines& lines) {
    EvolutionTable table;
    for (const auto& [from, steps] : lines)
        table.From[size_t(from)] = steps;
    return table;
}

// Takes the default item level unless a test passes one. legalStageAtALevel passes its own
// itemLevel column, so stone and trade steps move with that value.
EvolutionLines GameLines(int itemLevel = DefaultItemEvolutionLevel) {
    return EvolutionLines(TableOf(lines_fixture::GameLines()), itemLevel);
}

} // namespace

class TestEvolutionLines : public QObject {
    Q_OBJECT
  private slots:
    void placeInTheLine_data();
    void placeInTheLine();
    void legalStageAtALevel_data();
    void legalStageAtALevel();
    void readFromTheImage();
    void loopsOfAHackEnd();
};

void TestEvolutionLines::placeInTheLine_data() {
    QTest::addColumn<int>("dex");
    QTest::addColumn<int>("basic");
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("final");
    // NeededLevel is the level the species itself needs to exist: 1 for a basic form, otherwise
    // the level of the step that reaches it.
    QTest::addColumn<int>("needed");
    QTest::addColumn<QList<int>>("line");
    const QList<int> bulbasaur{1, 2, 3};
    QTest::newRow("Bulbasaur") << 1 << 1 << 0 << false << 1 << bulbasaur;
    // Ivysaur needs 16, the level of the Bulbasaur step. Venusaur needs 32 because that step
    // counts from Ivysaur.
    QTest::newRow("Ivysaur") << 2 << 1 << 1 << false << 16 << bulbasaur;
    QTest::newRow("Venusaur") << 3 << 1 << 2 << true << 32 << bulbasaur;
    // Stone and trade steps count at the default item level, which these rows expect to be 30.
    // Raichu, Machamp and Flareon therefore all need 30.
    QTest::newRow("Raichu, a stone") << 26 << 25 << 1 << true << 30 << QList<int>{25, 26};
    QTest::newRow("Machoke") << 67 << 66 << 1 << false << 28 << QList<int>{66, 67, 68};
    QTest::newRow("Machamp, a trade") << 68 << 66 << 2 << true << 30 << QList<int>{66, 67, 68};
    // Eevee's line lists every branch after the basic form, in dex order, and Eevee itself is not
    // final.
    QTest::newRow("Eevee") << 133 << 133 << 0 << false << 1 << QList<int>{133, 134, 135, 136};
    QTest::newRow("Flareon") << 136 << 133 << 1 << true << 30 << QList<int>{133, 134, 135, 136};
    // Dragonite needs 55, the level of the last step, not of the first step that leaves Dratini.
    QTest::newRow("Dragonite") << 149 << 147 << 2 << true << 55 << QList<int>{147, 148, 149};
    QTest::newRow("Mew, a single stage") << 151 << 151 << 0 << true << 1 << QList<int>{151};
}

void TestEvolutionLines::placeInTheLine() {
    QFETCH(int, dex);
    QFETCH(int, basic);
    QFETCH(int, stage);
    QFETCH(bool, final);
    QFETCH(int, needed);
    QFETCH(QList<int>, line);
    const EvolutionLines lines = GameLines();
    QCOMPARE(lines.Basic(dex), basic);
    QCOMPARE(lines.Stage(dex), stage);
    QCOMPARE(lines.IsFinal(dex), final);
    QCOMPARE(lines.NeededLevel(dex), needed);
    // Line returns a std::vector, so it is turned into a QList to compare with the column.
    const std::vector<int> all = lines.Line(dex);
    QCOMPARE(QList<int>(all.begin(), all.end()), line);
}

// LegalAt(dex, level) gives the stage of dex's line that fits the level. The result can move up
// the line (Bulbasaur at 32 gives Venusaur) or down it (Venusaur at 1 gives Bulbasaur).
void TestEvolutionLines::legalStageAtALevel_data() {
    QTest::addColumn<int>("dex");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("itemLevel");
    QTest::addColumn<QList<int>>("legal");
    QTest::newRow("Bulbasaur one below its level") << 1 << 15 << 30 << QList<int>{1};
    QTest::newRow("Bulbasaur at exactly its level") << 1 << 16 << 30 << QList<int>{2};
    QTest::newRow("Bulbasaur through both steps") << 1 << 32 << 30 << QList<int>{3};
    QTest::newRow("Venusaur at level 1") << 3 << 1 << 30 << QList<int>{1};
    // Venusaur at 31 falls short of its 32, but Ivysaur's 16 is met, so the line stands at 2.
    QTest::newRow("Venusaur one below its level") << 3 << 31 << 30 << QList<int>{2};
    QTest::newRow("Venusaur at level 100") << 3 << 100 << 30 << QList<int>{3};
    QTest::newRow("Machoke at level 3") << 67 << 3 << 30 << QList<int>{66};
    // With the item level at 30, a trade at level 29 is not yet taken: Machop at 29 has passed
    // Machoke's 28 and stops there.
    QTest::newRow("Machop, a trade one level off") << 66 << 29 << 30 << QList<int>{67};
    QTest::newRow("Machop, the trade at its level") << 66 << 30 << 30 << QList<int>{68};
    QTest::newRow("Machamp one level before the trade") << 68 << 29 << 30 << QList<int>{67};
    QTest::newRow("Pikachu, a stone one level off") << 25 << 29 << 30 << QList<int>{25};
    QTest::newRow("Pikachu, the stone at its level") << 25 << 30 << 30 << QList<int>{26};
    // Lowering the item level to 20 lets the stone apply from level 20.
    QTest::newRow("Pikachu, stones from level 20") << 25 << 20 << 20 << QList<int>{26};
    // With stones counted from 100, Raichu at 99 is not reachable, and the line falls back to
    // Pikachu.
    QTest::newRow("Raichu, stones from level 100") << 26 << 99 << 100 << QList<int>{25};
    // A stone counted from before the level step that leads to it waits for that step.
    QTest::newRow("Oddish, stones from level 10") << 43 << 21 << 10 << QList<int>{45};
    // At 20 the line is one level short of the step into 44, so it stays at 43. At 21 the level
    // step and the stone (already allowed from 10) both apply, giving 45 rather than 44.
    QTest::newRow("Oddish, one below its level step") << 43 << 20 << 10 << QList<int>{43};
    // A branching line at the branch level returns every branch, so the randomizer can choose
    // among them.
    QTest::newRow("Eevee, branching") << 133 << 30 << 30 << QList<int>{134, 135, 136};
    QTest::newRow("Eevee at level 100") << 133 << 100 << 30 << QList<int>{134, 135, 136};
    QTest::newRow("Flareon before stones") << 136 << 29 << 30 << QList<int>{133};
    QTest::newRow("Dratini at level 100") << 147 << 100 << 30 << QList<int>{149};
    QTest::newRow("Dragonite one below its level") << 149 << 54 << 30 << QList<int>{148};
    QTest::newRow("Dragonite at level 1") << 149 << 1 << 30 << QList<int>{147};
    QTest::newRow("Mew at level 1") << 151 << 1 << 30 << QList<int>{151};
}

// Besides the list itself, each returned stage must satisfy StandsAt at that level and share dex's
// basic form.
void TestEvolutionLines::legalStageAtALevel() {
    QFETCH(int, dex);
    QFETCH(int, level);
    QFETCH(int, itemLevel);
    QFETCH(QList<int>, legal);
    const EvolutionLines lines = GameLines(itemLevel);
    const std::vector<int> stages = lines.LegalAt(dex, level);
    QCOMPARE(QList<int>(stages.begin(), stages.end()), legal);
    for (int stage : legal) {
        QVERIFY(lines.StandsAt(stage, level));
        QCOMPARE(lines.Basic(stage), lines.Basic(dex));
    }
    // dex stands at the level only when the legal list is exactly dex alone. A branch list never
    // equals it, so Eevee at 30 does not stand.
    QCOMPARE(lines.StandsAt(dex, level), legal == QList<int>{dex});
}

// The lines the randomizer uses are the image's own, read from its evolution table.
void TestEvolutionLines::readFromTheImage() {
    // Starts from the fixture's lines and edits two entries. The test then proves the reader takes
    // the image's table and not the built-in lines.
    evo::Lines hack = lines_fixture::GameLines();
    hack[19] = {evo::ByLevel(10, 20)}; // Rattata evolves earlier
    hack[151] = {evo::ByTrade(150)};   // and Mew by trade
    // ReadEvolutions reads the table written into the image; the item level is left at its default
    // here.
    const EvolutionLines lines(ReadEvolutions(lines_fixture::CartridgeWithLines(false, hack)));
    QCOMPARE(lines.NeededLevel(20), 10);
    // Mew now evolves into Mewtwo by trade. Mewtwo becomes stage 1 and stays final, while Mew
    // stops being final.
    QCOMPARE(lines.Stage(150), 1);
    QVERIFY(lines.IsFinal(150));
    QVERIFY(!lines.IsFinal(151));
    // An untouched line still reads as before: Venusaur keeps its 32.
    QCOMPARE(lines.NeededLevel(3), 32);
}

// A hack's table may lead a species back into its own past: the step that closes the loop is
// left out, and every question still ends.
void TestEvolutionLines::loopsOfAHackEnd() {
    // Species 1 steps to 2 and 2 steps back to 1, closing a loop, while 4 steps into itself. Both
    // loop-closing steps are dropped, which makes 2 and 4 final.
    const EvolutionLines lines(TableOf(
        {{1, {evo::ByLevel(16, 2)}}, {2, {evo::ByLevel(32, 1)}}, {4, {evo::ByLevel(5, 4)}}}));
    QCOMPARE(lines.Basic(2), 1);
    QCOMPARE(lines.Stage(2), 1);
    QVERIFY(lines.IsFinal(2));
    QVERIFY(lines.IsFinal(4));
    // With the step back from 2 dropped, level 100 climbs only to 2. Species 4's self-step leaves
    // it alone in its line.
    QCOMPARE(lines.LegalAt(1, 100), std::vector<int>{2});
    QCOMPARE(lines.LegalAt(4, 100), std::vector<int>{4});
}

QTEST_APPLESS_MAIN(TestEvolutionLines)
#include "tst_evolution_lines.moc"
