// The editing document without a window: a map shown, its edits into the image and their
// undo, keep and drop at a map change, a whole-image step, an Old or Good Rod step, and Save.
#include "core_error.h"
#include "edit_fixture.h"
#include "rom_builder.h"
#include "rom_document.h"

#include <QDir>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <utility>

using namespace corvessa;
using namespace edit_fixture;
using Table = RomDocument::Table;
using Steps = RomDocument::ShownSteps;

namespace {

constexpr EncounterSlot Mew77{77, 0x15};

// The offsets at which two images differ.
QList<qint32> Differing(const QByteArray& a, const QByteArray& b) {
    QList<qint32> offsets;
    for (qint32 i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            offsets << i;
    }
    return offsets;
}

// A document with the fixture's file loaded.
struct Opened {
    explicit Opened(const RomBuilder& rom = Fixture())
        : Rom(WriteRom(Folder, rom)), Original(rom.Data()) {
        Doc.Load(Rom);
    }

    QTemporaryDir Folder;
    QString Rom;
    QByteArray Original;
    RomDocument Doc;
};

// A Save that must not ask about another program's change.
bool NotAsked() {
    QTest::qFail("asked to overwrite", __FILE__, __LINE__);
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Table)
Q_DECLARE_METATYPE(Steps)

class TestRomDocument : public QObject {
    Q_OBJECT
  private slots:
    void showMap();
    void edit_data();
    void edit();
    void mapChange_data();
    void mapChange();
    void discardKeepsCommittedSteps();
    void discardAfterAFailedSave();
    void discardKeepsSavedSteps_data();
    void discardKeepsSavedSteps();
    void discardKeepsOtherTablesRedoSteps_data();
    void discardKeepsOtherTablesRedoSteps();
    void unchangedBytesAreNoStep_data();
    void unchangedBytesAreNoStep();
    void dragsMerge();
    void wholeImageStep();
    void everyMapRodStep();
    void noRodTablesNoRodStep();
    void refusedEditChangesNothing_data();
    void refusedEditChangesNothing();
    void saveWhenChangedOnDisk_data();
    void saveWhenChangedOnDisk();
    void failedLoadChangesNothing();
    void saveAs();
};

void TestRomDocument::showMap() {
    Opened opened;
    RomDocument& doc = opened.Doc;
    QCOMPARE(doc.ShownMap(), -1);
    QSignalSpy shown(&doc, &RomDocument::MapShown);
    doc.ShowMap(Route12, Steps::Keep);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(doc.ShownMap(), int(Route12));
    QCOMPARE(doc.CurrentMap().DataOffset, 0xD200);
    QCOMPARE(doc.CurrentMap().LandData.Rate(), 15);
    QCOMPARE(doc.CurrentMap().FishingData.Count, 4);
    QVERIFY(!doc.IsModified());
    QVERIFY(!doc.HasUnsavedSteps());
    QCOMPARE(doc.Rom().Data(), opened.Original);
}

void TestRomDocument::edit_data() {
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("map");
    QTest::addColumn<bool>("rate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint32>>("changed");
    QTest::newRow("land, Replace")
        << Table::Land << int(Route1) << false << "Replace Route 1 land slot 3"
        << QList<qint32>{0xE405, 0xE406};
    QTest::newRow("water, Replace")
        << Table::Water << int(Route1) << false << "Replace Route 1 water slot 3"
        << QList<qint32>{0xE41A, 0xE41B};
    QTest::newRow("fishing, Replace")
        << Table::Fishing << int(Route12) << false << "Replace Route 12 fishing entry 3"
        << QList<qint32>{rods::LakeGroup + 5, rods::LakeGroup + 6};
    QTest::newRow("land rate") << Table::Land << int(Route2) << true << "Rate Route 2 land"
                               << QList<qint32>{0xD100};
    QTest::newRow("water rate") << Table::Water << int(Route1) << true << "Rate Route 1 water"
                                << QList<qint32>{0xE415};
}

void TestRomDocument::edit() {
    QFETCH(Table, table);
    QFETCH(int, map);
    QFETCH(bool, rate);
    QFETCH(QString, text);
    QFETCH(QList<qint32>, changed);
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(quint8(map), Steps::Keep);
    QSignalSpy slotSpy(&doc, &RomDocument::SlotsChanged);
    QSignalSpy rates(&doc, &RomDocument::RateChanged);
    QSignalSpy stepsShown(&doc, &RomDocument::StepShown);
    const QByteArray before = doc.TableBytes(table);
    if (rate)
        doc.MoveRate(table, 99, 0);
    else
        doc.ReplaceSlot(table, 2, Mew77);
    const QByteArray after = doc.TableBytes(table);
    QCOMPARE(Differing(before, after).size(), changed.size());
    QCOMPARE((rate ? rates : slotSpy).count(), 1);
    QCOMPARE((rate ? slotSpy : rates).count(), 0);
    QCOMPARE((rate ? rates : slotSpy).first().first().value<Table>(), table);
    QCOMPARE(doc.Steps().undoText(), text);
    QVERIFY(doc.IsModified());
    QVERIFY(doc.HasUnsavedSteps());
    // The step is in the image at once, its bytes alone.
    const QByteArray edited = doc.Rom().Data();
    QCOMPARE(Differing(opened.Original, edited), changed);

    QCOMPARE(stepsShown.count(), 0);

    // Undo and Redo name the table and the slot of their step, for the window to show them.
    const auto shownLast = [&] {
        return std::pair(stepsShown.last().at(0).value<Table>(), stepsShown.last().at(1).toInt());
    };
    const std::pair shownStep(table, rate ? -1 : 2);
    QCOMPARE(doc.UndoMap(), map);
    doc.Undo();
    QCOMPARE(stepsShown.count(), 1);
    QVERIFY(shownLast() == shownStep);
    QCOMPARE(doc.TableBytes(table), before);
    QVERIFY(!doc.IsModified());
    QVERIFY(!doc.HasUnsavedSteps());
    QCOMPARE(doc.Rom().Data(), opened.Original);
    QCOMPARE(doc.RedoMap(), map);
    doc.Redo();
    QCOMPARE(stepsShown.count(), 2);
    QVERIFY(shownLast() == shownStep);
    QCOMPARE(doc.TableBytes(table), after);
    QVERIFY(doc.IsModified());

    QVERIFY(doc.Save(NotAsked));
    QCOMPARE(ReadFileBytes(opened.Rom), edited);
    QCOMPARE(doc.Rom().Data(), edited);
    QVERIFY(!doc.IsModified());
    QVERIFY(!doc.HasUnsavedSteps());
}

void TestRomDocument::mapChange_data() {
    QTest::addColumn<Steps>("steps");
    QTest::newRow("keep") << Steps::Keep;
    QTest::newRow("drop") << Steps::Drop;
}

void TestRomDocument::mapChange() {
    QFETCH(Steps, steps);
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 2, Mew77);
    const QByteArray edited = doc.Rom().Data();
    doc.ShowMap(Route2, steps);
    QCOMPARE(doc.CurrentMap().DataOffset, 0xD100);
    QVERIFY(!doc.IsModified());
    if (steps == Steps::Drop) {
        QCOMPARE(doc.Rom().Data(), opened.Original);
        QVERIFY(!doc.Steps().canUndo());
        QVERIFY(!doc.Steps().canRedo());
        QVERIFY(!doc.HasUnsavedSteps());
        return;
    }
    QCOMPARE(doc.Rom().Data(), edited);
    QVERIFY(doc.HasUnsavedSteps());
    // The kept step is undone on its own map, in the image too.
    QCOMPARE(doc.UndoMap(), int(Route1));
    doc.ShowMap(Route1, Steps::Keep);
    doc.Undo();
    QCOMPARE(doc.Rom().Data(), opened.Original);
    QCOMPARE(doc.CurrentMap().LandData.Slot(2), FullSlots()[2]);
    QVERIFY(!doc.IsModified());
    QVERIFY(!doc.HasUnsavedSteps());
}

// Drop takes the shown map's steps only: one kept before stays in the image and the
// history.
void TestRomDocument::discardKeepsCommittedSteps() {
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 0, Mew77);
    const QByteArray route1Edited = doc.Rom().Data();
    doc.ShowMap(Route2, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 1, Mew77);
    doc.MoveRate(Table::Land, 50, 0);
    doc.ShowMap(Route1, Steps::Drop);
    QCOMPARE(doc.Rom().Data(), route1Edited);
    QCOMPARE(doc.Steps().count(), 1);
    QCOMPARE(doc.Steps().undoText(), "Replace Route 1 land slot 1");
    QCOMPARE(doc.CurrentMap().LandData.Slot(0), Mew77);
}

// A Save that fails has put the edits into the image: Discard takes them out of it again.
void TestRomDocument::discardAfterAFailedSave() {
    QTemporaryDir outer;
    const QString folder = outer.filePath("roms");
    QVERIFY(QDir().mkdir(folder) && Fixture().WriteTo(folder + "/fixture.gb"));
    RomDocument doc;
    doc.Load(folder + "/fixture.gb");
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Water, 3, Mew77);
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY_THROWS_EXCEPTION(CoreError, doc.Save(NotAsked));
    QVERIFY(doc.Rom().Data() != Fixture().Data());
    QVERIFY(doc.IsModified());
    doc.ShowMap(Route2, Steps::Drop);
    QCOMPARE(doc.Rom().Data(), Fixture().Data());
}

// A script on Route 21, one letter a step: L, W and F replace a slot of the land, water and
// fishing table, each time with another value, R moves the land rate one up, s saves, u and r
// undo and redo. Then No at a map change, and back: the steps neither saved nor kept go,
// the rest of the history stays, and every state it reaches is the one it held before.
void TestRomDocument::discardKeepsSavedSteps_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("kept");  // the history's index after the No
    QTest::addColumn<bool>("redo"); // a step is left to redo
    QTest::newRow("a saved rate undone and redone, then an edit") << "R s u r L" << 1 << false;
    QTest::newRow("three sheets saved, undone, redone, then an edit")
        << "L W F s u u u r r r L" << 3 << false;
    QTest::newRow("three sheets saved, undone, two redone") << "L W F s u u u r r" << 2 << true;
    QTest::newRow("an edit after a save") << "L s W" << 1 << false;
    QTest::newRow("nothing saved") << "L W" << 0 << false;
    QTest::newRow("a new edit past the save") << "L s u W" << 0 << false;
}

void TestRomDocument::discardKeepsSavedSteps() {
    QFETCH(QString, script);
    QFETCH(int, kept);
    QFETCH(bool, redo);
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route21, Steps::Keep);
    // The image as a Save would write it, at each index the history last held.
    QMap<int, QByteArray> states{{0, opened.Original}};
    int edits = 0;
    for (const QString& step : script.split(' ')) {
        const EncounterSlot value{quint8(50 + edits), 0x15};
        if (step == "L")
            doc.ReplaceSlot(Table::Land, edits++, value);
        else if (step == "W")
            doc.ReplaceSlot(Table::Water, edits++, value);
        else if (step == "F")
            doc.ReplaceSlot(Table::Fishing, edits++ % 2, value);
        else if (step == "R")
            doc.MoveRate(Table::Land, quint8(doc.CurrentMap().LandData.Rate() + 1), 0);
        else if (step == "s")
            QVERIFY(doc.Save(NotAsked));
        else if (step == "u")
            doc.Undo();
        else
            doc.Redo();
        states[doc.Steps().index()] = doc.Rom().Data();
    }
    const QByteArray file = ReadFileBytes(opened.Rom);
    doc.ShowMap(Route2, Steps::Drop);
    doc.ShowMap(Route21, Steps::Keep);
    QCOMPARE(ReadFileBytes(opened.Rom), file);
    QCOMPARE(doc.Steps().index(), kept);
    QCOMPARE(doc.Steps().canRedo(), redo);
    QCOMPARE(doc.Rom().Data(), states[kept]);
    QCOMPARE(doc.HasUnsavedSteps(), states[kept] != file);
    // Undo and Redo walk the history as it was, and its clean state is the file's content.
    const auto check = [&] {
        const int index = doc.Steps().index();
        if (index <= kept)
            QCOMPARE(doc.Rom().Data(), states[index]);
        if (doc.Steps().isClean())
            QCOMPARE(doc.Rom().Data(), file);
    };
    while (doc.Steps().canUndo()) {
        doc.Undo();
        check();
    }
    QCOMPARE(doc.Rom().Data(), opened.Original);
    while (doc.Steps().canRedo()) {
        doc.Redo();
        check();
    }
    QCOMPARE(doc.Steps().index(), kept + (redo ? 1 : 0));
}

void TestRomDocument::discardKeepsOtherTablesRedoSteps_data() {
    QTest::addColumn<Table>("later");
    QTest::addColumn<int>("slot");
    QTest::newRow("another table's step") << Table::Water << 1;
    QTest::newRow("another slot of the same table") << Table::Land << 1;
    QTest::newRow("the same slot again") << Table::Land << 0;
}

// A redo step left after the dropped ones stays: redone, it brings no dropped edit back, and
// its undo gives back the bytes from before the dropped ones.
void TestRomDocument::discardKeepsOtherTablesRedoSteps() {
    QFETCH(Table, later);
    QFETCH(int, slot);
    constexpr EncounterSlot laterValue{60, 0x24};
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 0, Mew77);
    doc.ReplaceSlot(later, slot, laterValue);
    const QByteArray laterAlone = [&] {
        RomDocument alone;
        alone.Load(opened.Rom);
        alone.ShowMap(Route1, Steps::Keep);
        alone.ReplaceSlot(later, slot, laterValue);
        return alone.Rom().Data();
    }();
    doc.Undo();
    doc.Undo();
    doc.Redo();
    doc.ShowMap(Route2, Steps::Drop);
    QCOMPARE(doc.Rom().Data(), opened.Original);
    QVERIFY(!doc.Steps().canUndo());
    QVERIFY(doc.Steps().canRedo());
    QVERIFY(!doc.HasUnsavedSteps());
    doc.ShowMap(Route1, Steps::Keep);
    doc.Redo();
    QCOMPARE(doc.Rom().Data(), laterAlone);
    QVERIFY(doc.HasUnsavedSteps());
    doc.Undo();
    QCOMPARE(doc.Rom().Data(), opened.Original);
    QVERIFY(!doc.HasUnsavedSteps());
}

void TestRomDocument::unchangedBytesAreNoStep_data() {
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("drag"); // 0 for a Replace of slot 1 with its own value
    QTest::newRow("land slot as it is") << Table::Land << 0;
    QTest::newRow("water slot as it is") << Table::Water << 0;
    QTest::newRow("fishing entry as it is") << Table::Fishing << 0;
    QTest::newRow("land rate as it is") << Table::Land << -1;
    QTest::newRow("a drag back to where it began") << Table::Water << 1;
}

// An edit that changes no byte is no step: after a save, the document stays as saved.
void TestRomDocument::unchangedBytesAreNoStep() {
    QFETCH(Table, table);
    QFETCH(int, drag);
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route21, Steps::Keep);
    doc.MoveRate(Table::Land, 40, 0);
    QVERIFY(doc.Save(NotAsked));
    QSignalSpy slotSpy(&doc, &RomDocument::SlotsChanged);
    const quint8 rate = table == Table::Water ? doc.CurrentMap().WaterData.Rate()
                                              : doc.CurrentMap().LandData.Rate();
    if (drag > 0) {
        doc.MoveRate(table, quint8(rate + 3), drag);
        doc.MoveRate(table, quint8(rate + 7), drag);
        doc.MoveRate(table, rate, drag);
    } else if (drag < 0) {
        doc.MoveRate(table, rate, 0);
    } else {
        const EncounterSlot same =
            table == Table::Fishing
                ? doc.CurrentMap().FishingData.Slots[1]
                : (table == Table::Land ? doc.CurrentMap().LandData : doc.CurrentMap().WaterData)
                      .Slot(1);
        doc.ReplaceSlot(table, 1, same);
        QCOMPARE(slotSpy.count(), 0);
    }
    QCOMPARE(doc.Steps().count(), 1);
    QCOMPARE(doc.Steps().undoText(), "Rate Route 21 land");
    QVERIFY(!doc.IsModified());
    QVERIFY(!doc.HasUnsavedSteps());
    QCOMPARE(doc.Rom().Data(), ReadFileBytes(opened.Rom));
}

// The moves of one drag are one step; each key press, or another drag, is its own.
void TestRomDocument::dragsMerge() {
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.MoveRate(Table::Land, 11, 1);
    doc.MoveRate(Table::Land, 12, 1);
    QCOMPARE(doc.Steps().count(), 1);
    doc.MoveRate(Table::Land, 13, 2);
    doc.MoveRate(Table::Water, 6, 2); // another table, though the same drag number
    doc.MoveRate(Table::Land, 14, 0);
    doc.MoveRate(Table::Land, 15, 0);
    QCOMPARE(doc.Steps().count(), 5);
    for (const int rate : {14, 13, 13, 12, 10}) {
        doc.Undo();
        QCOMPARE(doc.CurrentMap().LandData.Rate(), rate);
    }
    QCOMPARE(doc.CurrentMap().WaterData.Rate(), 5);
}

// A step over the whole image takes the shown map's steps along; its undo gives back the image
// as it would have been saved, and the shown map is read again each time.
void TestRomDocument::wholeImageStep() {
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 0, Mew77);
    const QByteArray edited = doc.Rom().Data();
    RomImage drawn = doc.Rom();
    const quint8 rate = 77;
    drawn.WriteAt(0xE400, 1, &rate);
    QSignalSpy shown(&doc, &RomDocument::MapShown);
    doc.ChangeImage("Randomize", drawn);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(doc.Rom().Data(), drawn.Data());
    QCOMPARE(doc.CurrentMap().LandData.Rate(), rate);
    QVERIFY(!doc.IsModified());
    QCOMPARE(doc.UndoMap(), -1);

    doc.Undo();
    QCOMPARE(doc.Rom().Data(), edited);
    QCOMPARE(doc.CurrentMap().LandData.Rate(), 10);
    QCOMPARE(doc.CurrentMap().LandData.Slot(0), Mew77);
    QVERIFY(!doc.IsModified());
    doc.Undo();
    QCOMPARE(doc.Rom().Data(), opened.Original);
    QVERIFY(!doc.HasUnsavedSteps());
    doc.Redo();
    QVERIFY(doc.IsModified());
    doc.Redo();
    QCOMPARE(doc.Rom().Data(), drawn.Data());
    QVERIFY(!doc.IsModified());
    QCOMPARE(shown.count(), 3);
    // An image that changes no byte is no step.
    doc.ChangeImage("Randomize", drawn);
    QCOMPARE(doc.Steps().count(), 2);
    QCOMPARE(shown.count(), 3);
}

// An Old or Good Rod entry belongs to no map: its step goes into the image at once, with the
// shown map's steps before it, and no map change drops it. Undo and Redo put back its bytes
// alone, and the shown map's tables stay as they are.
void TestRomDocument::everyMapRodStep() {
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 0, Mew77);
    const QByteArray edited = doc.Rom().Data();
    QSignalSpy rods(&doc, &RomDocument::RodChanged);
    QSignalSpy shown(&doc, &RomDocument::MapShown);
    doc.ReplaceSlot(Table::GoodRod, 1, {12, 0x15});
    QCOMPARE(rods.count(), 1);
    QCOMPARE(rods.first().value(1).toInt(), 1);
    QCOMPARE(doc.Rods().GoodRod[1], (EncounterSlot{12, 0x15}));
    const qint32 pair = rods::RedBlueUs.GoodRod + 2;
    QCOMPARE(Differing(edited, doc.Rom().Data()), (QList<qint32>{pair, pair + 1}));
    QVERIFY(!doc.IsModified());
    QCOMPARE(doc.UndoMap(), -1);
    QCOMPARE(doc.Steps().undoText(), "Replace Good Rod entry 2");
    // The same entry again is no step.
    doc.ReplaceSlot(Table::GoodRod, 1, {12, 0x15});
    QCOMPARE(doc.Steps().count(), 2);

    doc.ShowMap(Route2, Steps::Drop);
    QCOMPARE(Differing(edited, doc.Rom().Data()), (QList<qint32>{pair, pair + 1}));
    doc.ShowMap(Route1, Steps::Keep);
    doc.Undo();
    QCOMPARE(doc.Rom().Data(), edited);
    QCOMPARE(doc.Rods().GoodRod[1], (EncounterSlot{10, rods::Poliwag}));
    QCOMPARE(doc.CurrentMap().LandData.Slot(0), Mew77);
    doc.Redo();
    QCOMPARE(doc.Rods().GoodRod[1], (EncounterSlot{12, 0x15}));
    QCOMPARE(rods.count(), 3);
    QCOMPARE(shown.count(), 2); // the two map changes alone

    QVERIFY(doc.Save(NotAsked));
    // The Replace's bytes in Route 1's slot 0, and the Good Rod's pair.
    const QList<qint32> replaced = Differing(opened.Original, edited);
    QVERIFY(!replaced.isEmpty() && !replaced.contains(pair) && !replaced.contains(pair + 1));
    QList<qint32> saved = replaced + QList<qint32>{pair, pair + 1};
    std::sort(saved.begin(), saved.end());
    QCOMPARE(Differing(opened.Original, ReadFileBytes(opened.Rom)), saved);
}

void TestRomDocument::noRodTablesNoRodStep() {
    RomBuilder rom('R');
    rom.Pointer(Route1, 0xE400).Block(0xE400, 10, FullSlots());
    Opened opened(rom);
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    QVERIFY(!doc.Rods().Present());
    doc.ReplaceSlot(Table::OldRod, 0, Mew77);
    QVERIFY(!doc.Steps().canUndo());
    QCOMPARE(doc.Rom().Data(), opened.Original);
}

void TestRomDocument::refusedEditChangesNothing_data() {
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("slot"); // -1 for the rate
    QTest::addColumn<QString>("message");
    const QString land =
        "map 23, land: its table at $E9A0 shares bytes with the rod tables, so it cannot change";
    QTest::newRow("a land slot") << Table::Land << 0 << land;
    QTest::newRow("the land rate") << Table::Land << -1 << land;
    QTest::newRow("a Super Rod entry")
        << Table::Fishing << 1
        << "the rod entry at $E9A3 lies in the land table of map 23, so it cannot change\n"
           "the rod entry at $E9A4 lies in the land table of map 23, so it cannot change";
}

// Route 12's land table laid over its own Super Rod group: an edit of either is refused with
// the command line's words, and neither the image nor the history changes.
void TestRomDocument::refusedEditChangesNothing() {
    QFETCH(Table, table);
    QFETCH(int, slot);
    QFETCH(QString, message);
    RomBuilder rom = Fixture();
    rom.Pointer(Route12, rods::LakeGroup);
    Opened opened(rom);
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route12, Steps::Keep);
    QCOMPARE(doc.CurrentMap().DataOffset, rods::LakeGroup);
    QSignalSpy slotSpy(&doc, &RomDocument::SlotsChanged);
    QSignalSpy rates(&doc, &RomDocument::RateChanged);
    QString refusal;
    try {
        if (slot < 0)
            doc.MoveRate(table, 9, 0);
        else
            doc.ReplaceSlot(table, slot, Mew77);
    } catch (const CoreError& error) {
        refusal = error.message();
    }
    QCOMPARE(refusal, message);
    QCOMPARE(doc.Rom().Data(), opened.Original);
    QCOMPARE(doc.Steps().count(), 0);
    QVERIFY(!doc.HasUnsavedSteps() && !doc.IsModified());
    QCOMPARE(slotSpy.count() + rates.count(), 0);
    // Route 1, apart from the rods, still takes an edit.
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 0, Mew77);
    QCOMPARE(doc.Steps().count(), 1);
}

void TestRomDocument::saveWhenChangedOnDisk_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("overwritten") << true;
    QTest::newRow("kept") << false;
}

void TestRomDocument::saveWhenChangedOnDisk() {
    QFETCH(bool, overwrite);
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 2, Mew77);
    const QByteArray edited = doc.Rom().Data();
    QByteArray other = opened.Original;
    other[0x100] = 'X';
    QVERIFY(WriteFileBytes(opened.Rom, other));
    int asked = 0;
    const auto answer = [&] {
        ++asked;
        return overwrite;
    };
    QCOMPARE(doc.Save(answer), overwrite);
    QCOMPARE(asked, 1);
    QCOMPARE(ReadFileBytes(opened.Rom), overwrite ? edited : other);
    // The edit stays in the image either way; only a write makes it saved.
    QCOMPARE(doc.Rom().Data(), edited);
    QCOMPARE(doc.HasUnsavedSteps(), !overwrite);
    QCOMPARE(doc.IsModified(), !overwrite);
    // Until a write, the next Save asks again; after one, the file holds what was written.
    doc.MoveRate(Table::Land, 40, 0);
    QCOMPARE(doc.Save(answer), overwrite);
    QCOMPARE(asked, overwrite ? 1 : 2);
}

void TestRomDocument::failedLoadChangesNothing() {
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 2, Mew77);
    const QByteArray edited = doc.Rom().Data();
    QSignalSpy loaded(&doc, &RomDocument::Loaded);
    QVERIFY_THROWS_EXCEPTION(CoreError, doc.Load(opened.Folder.filePath("missing.gb")));
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(doc.RomFileName(), opened.Rom);
    QCOMPARE(doc.Rom().Data(), edited);
    QVERIFY(doc.IsModified());
    QCOMPARE(doc.Steps().count(), 1);

    const QString other = WriteRom(opened.Folder, Fixture(), "other.gb");
    doc.Load(other);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(doc.RomFileName(), other);
    QCOMPARE(doc.Steps().count(), 0);
    QVERIFY(!doc.IsModified());
}

void TestRomDocument::saveAs() {
    // The document goes on with the copy; the file it came from stays as it was.
    Opened opened;
    RomDocument& doc = opened.Doc;
    doc.ShowMap(Route1, Steps::Keep);
    doc.ReplaceSlot(Table::Land, 0, Mew77);
    const QString copy = opened.Folder.filePath("copy.gb");
    QSignalSpy renamed(&doc, &RomDocument::FileNameChanged);
    QVERIFY(doc.SaveAs(copy, NotAsked));
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(doc.RomFileName(), copy);
    QVERIFY(!doc.HasUnsavedSteps() && !doc.IsModified());
    QCOMPARE(Differing(ReadFileBytes(copy), opened.Original), QList<qint32>({0xE401, 0xE402}));
    QCOMPARE(ReadFileBytes(opened.Rom), opened.Original);

    // Its own name, however spelt, is a plain Save with its check.
    QByteArray theirs = ReadFileBytes(copy);
    theirs[0x4000] = char(1);
    QVERIFY(WriteFileBytes(copy, theirs));
    doc.ReplaceSlot(Table::Land, 1, Mew77);
    int asked = 0;
    QVERIFY(!doc.SaveAs(opened.Folder.filePath("./copy.gb"), [&asked] { return ++asked, false; }));
    QCOMPARE(asked, 1);
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(ReadFileBytes(copy), theirs);
    QVERIFY(doc.HasUnsavedSteps());
}

QTEST_GUILESS_MAIN(TestRomDocument)
#include "tst_rom_document.moc"
