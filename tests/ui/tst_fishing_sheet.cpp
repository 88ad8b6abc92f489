// The Fishing sheet: shown for a map with a Super Rod list, edited and saved like the others,
// with the Old and Good Rod, which every map shares, beside it.
#include "fishing_hack_fixture.h"
#include "rod_fixture.h"
#include "window_driver.h"

#include <QTabWidget>
#include <QTest>

using namespace corvessa;

namespace {

constexpr int Pallet = 0;   // fishing only, shared with Viridian City
constexpr int Cinnabar = 8; // fishing only, shared with three maps
constexpr int Route1 = 12;  // land only
constexpr int Route12 = 23; // land and a list of four
constexpr int Nowhere = 15; // nothing

RomBuilder Fixture(char letter = 'R', bool withRods = true) {
    RomBuilder rom(letter, letter == 'Y' ? rods::YellowSize : 0x10000);
    const qint32 table = letter == 'Y' ? PointerTable::YellowOffset : PointerTable::RedBlueOffset;
    rom.Pointer(Route1, 0xE400, table).Block(0xE400, 25, FullSlots());
    rom.Pointer(Route12, 0xD100, table).Block(0xD100, 15, FullSlots());
    if (!withRods)
        return rom;
    if (letter == 'Y')
        rods::PutYellowRods(rom);
    else
        rods::PutRedBlueRods(rom);
    return rom;
}

struct FishingUi {
    explicit FishingUi(const TCorvessa& window)
        : Pages(Control<QTabWidget>(window, "TableTabs")),
          Page(Control<QWidget>(window, "FishingTab")),
          PkmnBox(Control<QListWidget>(window, "FishingSpeciesList")),
          LvlBox(Control<QListWidget>(window, "FishingLevelList")),
          PkmnCombo(Control<QComboBox>(window, "FishingSpeciesCombo")),
          LvlEdit(Control<QSpinBox>(window, "FishingLevelSpin")),
          ReplaceBtn(Control<QPushButton>(window, "FishingReplaceButton")),
          Offset(Control<QLabel>(window, "FishingOffsetValue")),
          Shared(Control<QLabel>(window, "FishingSharedLabel")),
          Chances{Control<QLabel>(window, "FishingChance1"),
                  Control<QLabel>(window, "FishingChance2"),
                  Control<QLabel>(window, "FishingChance3"),
                  Control<QLabel>(window, "FishingChance4")} {}

    static QStringList Rows(const QListWidget* list) {
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows;
    }
    QStringList ShownChances() const {
        QStringList shown;
        for (QLabel* label : Chances) {
            if (label->isVisibleTo(Page))
                shown << label->text();
        }
        return shown;
    }
    bool TabShown() const { return Pages->isTabVisible(Pages->indexOf(Page)); }

    QTabWidget* Pages;
    QWidget* Page;
    QListWidget* PkmnBox;
    QListWidget* LvlBox;
    QComboBox* PkmnCombo;
    QSpinBox* LvlEdit;
    QPushButton* ReplaceBtn;
    QLabel* Offset;
    QLabel* Shared;
    QList<QLabel*> Chances;
};

// The user picks row, types a species and a level, and presses Replace.
void ReplaceRow(const FishingUi& ui, int row, const QString& species, int level) {
    ui.Pages->setCurrentWidget(ui.Page);
    ClickRow(ui.PkmnBox, row);
    TypeSpecies(ui.PkmnCombo, species);
    TypeLevel(ui.LvlEdit, level);
    QTest::mouseClick(ui.ReplaceBtn, Qt::LeftButton);
}

// The Old or Good Rod's lists, by the prefix "OldRod" or "GoodRod", and their heading.
struct RodUi {
    RodUi(const TCorvessa& window, const QString& prefix)
        : PkmnBox(Control<QListWidget>(window, qPrintable(prefix + "SpeciesList"))),
          LvlBox(Control<QListWidget>(window, qPrintable(prefix + "LevelList"))),
          Heading(Control<QLabel>(window, qPrintable(prefix + "Caption"))) {}

    QListWidget* PkmnBox;
    QListWidget* LvlBox;
    QLabel* Heading;
};

// The user picks a row of a rod's list, types a species and a level, and presses Replace.
void ReplaceRodRow(const FishingUi& ui, const RodUi& rod, int row, const QString& species,
                   int level) {
    ui.Pages->setCurrentWidget(ui.Page);
    ClickRow(rod.PkmnBox, row);
    TypeSpecies(ui.PkmnCombo, species);
    TypeLevel(ui.LvlEdit, level);
    QTest::mouseClick(ui.ReplaceBtn, Qt::LeftButton);
}

QList<qint32> Differing(const QByteArray& a, const QByteArray& b) {
    QList<qint32> offsets;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            offsets << qint32(i);
    }
    return offsets;
}

} // namespace

class TestFishingSheet : public QObject {
    Q_OBJECT
  private slots:
    void presence_data();
    void presence();
    void yellowChances();
    void replaceAndSave_data();
    void replaceAndSave();
    void everyMapRods_data();
    void everyMapRods();
    void editEveryMapRod_data();
    void editEveryMapRod();
    void noRodTables();
    void contextFollowsThePickedList();
    void eachRodAlone_data();
    void eachRodAlone();
    void tableOverTheRods_data();
    void tableOverTheRods();
};

void TestFishingSheet::presence_data() {
    QTest::addColumn<int>("map");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("chances");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("offset");
    QTest::newRow("fishing only") << Pallet << "FishingTab" << QStringList{"Magikarp"}
                                  << QStringList{"100%"} << "Also used by: Viridian City"
                                  << "$E990";
    QTest::newRow("shared by four")
        << Cinnabar << "FishingTab" << QStringList{"Tentacool", "Staryu"}
        << QStringList{"50%", "50%"} << "Also used by: Route 20, Route 21, Seafoam Islands (3)"
        << "$E980";
    QTest::newRow("land and fishing")
        << Route12 << "LandTab" << QStringList{"Psyduck", "Goldeen", "Krabby", "Horsea"}
        << QStringList{"25%", "25%", "25%", "25%"} << ""
        << "$E9A0";
    QTest::newRow("land only") << Route1 << "LandTab" << QStringList{} << QStringList{} << ""
                               << "";
    QTest::newRow("nothing") << Nowhere << "" << QStringList{} << QStringList{} << ""
                             << "";
}

// Each map after one with all three sheets: nothing of that map may stay behind.
void TestFishingSheet::presence() {
    QFETCH(int, map);
    QFETCH(QString, active);
    QFETCH(QStringList, names);
    QFETCH(QStringList, chances);
    QFETCH(QString, shared);
    QFETCH(QString, offset);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, Route12);
    PickMap(window, map);
    const FishingUi ui(window);
    const bool fishing = !names.isEmpty();
    QCOMPARE(Control<QLabel>(window, "NoDataLabel")->isVisible(), active.isEmpty());
    QCOMPARE(ui.Pages->isVisible(), !active.isEmpty());
    QCOMPARE(window.IsDataLoaded(), !active.isEmpty());
    if (!active.isEmpty())
        QCOMPARE(ui.Pages->currentWidget()->objectName(), active);
    if (!active.isEmpty())
        QCOMPARE(ui.TabShown(), fishing);
    if (map == Pallet || map == Cinnabar)
        QVERIFY(!ui.Pages->isTabVisible(0) && !ui.Pages->isTabVisible(1));
    for (QWidget* control : QList<QWidget*>{ui.PkmnBox, ui.LvlBox, ui.PkmnCombo, ui.LvlEdit})
        QCOMPARE(control->isEnabled(), fishing || active.isEmpty());
    // No row is picked yet: Replace has no slot to edit.
    QVERIFY(!ui.ReplaceBtn->isEnabled());
    QCOMPARE(FishingUi::Rows(ui.PkmnBox), names);
    QCOMPARE(ui.LvlBox->count(), names.size());
    QCOMPARE(ui.ShownChances(), chances);
    QCOMPARE(ui.Shared->text(), shared);
    QCOMPARE(ui.Offset->text(), offset);
    // Sized once for each length of offset, it still shows the whole of this one.
    QVERIFY(ui.Offset->width() >= ui.Offset->sizeHint().width());
}

void TestFishingSheet::yellowChances() {
    Editor editor(Fixture('Y'));
    PickMap(editor.Window, Route12);
    const FishingUi ui(editor.Window);
    QCOMPARE(FishingUi::Rows(ui.PkmnBox), (QStringList{"Psyduck", "Goldeen", "Krabby", "Horsea"}));
    QCOMPARE(FishingUi::Rows(ui.LvlBox), (QStringList{"15", "15", "20", "25"}));
    QCOMPARE(ui.ShownChances(), (QStringList{"40%", "30%", "20%", "11%"}));
    QCOMPARE(ui.Offset->text(), "$F5EE3");
}

void TestFishingSheet::replaceAndSave_data() {
    QTest::addColumn<bool>("viaPrompt");
    QTest::newRow("File > Save") << false;
    QTest::newRow("Yes at a map change") << true;
}

// A fishing-only map has no DataOffset: its list is edited all the same, exactly its two
// bytes, and every map of the group shows it.
void TestFishingSheet::replaceAndSave() {
    QFETCH(bool, viaPrompt);
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, Cinnabar);
    QCOMPARE(window.Document().CurrentMap().DataOffset, 0);
    const FishingUi ui(window);
    ReplaceRow(ui, 1, "Magikarp", 77);
    QVERIFY(window.Document().IsModified());
    QCOMPARE(FishingUi::Rows(ui.PkmnBox), (QStringList{"Tentacool", "Magikarp"}));
    QCOMPARE(FishingUi::Rows(ui.LvlBox), (QStringList{"15", "77"}));
    const QList<qint32> entry{rods::SeaGroup + 3, rods::SeaGroup + 4};
    QCOMPARE(Differing(editor.Original, window.Document().Rom().Data()), entry);

    if (viaPrompt) {
        ModalAnswers answers;
        answers.Box(QMessageBox::Yes);
        PickMap(window, 32);
        QCOMPARE(answers.Pending(), 0);
        QCOMPARE(Differing(editor.Original, window.Document().Rom().Data()), entry);
    } else {
        Control<QAction>(window, "SaveAction")->trigger();
        QVERIFY(!window.Document().IsModified());
        QCOMPARE(Differing(editor.Original, ReadFileBytes(editor.Rom)), entry);
        PickMap(window, 32);
    }
    QCOMPARE(FishingUi::Rows(ui.PkmnBox), (QStringList{"Tentacool", "Magikarp"}));
    QCOMPARE(ui.Shared->text(), "Also used by: Cinnabar Island, Route 20, Seafoam Islands (3)");
}

void TestFishingSheet::everyMapRods_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("map");
    QTest::newRow("Red, fishing only") << 'R' << Pallet;
    QTest::newRow("Red, land and fishing") << 'R' << Route12;
    QTest::newRow("Yellow") << 'Y' << Route12;
}

// Under their own headings, below the map's Super Rod list, editable with its editors.
void TestFishingSheet::everyMapRods() {
    QFETCH(char, letter);
    QFETCH(int, map);
    Editor editor(Fixture(letter));
    TCorvessa& window = editor.Window;
    PickMap(window, map);
    const FishingUi ui(window);
    ui.Pages->setCurrentWidget(ui.Page);
    const RodUi old(window, "OldRod");
    const RodUi good(window, "GoodRod");
    QCOMPARE(Control<QLabel>(window, "SuperRodCaption")->text(), "Super Rod");
    QCOMPARE(good.Heading->text(), "Good Rod");
    QCOMPARE(old.Heading->text(), "Old Rod");
    for (QWidget* shown : QList<QWidget*>{old.Heading, good.Heading, old.PkmnBox, good.PkmnBox})
        QVERIFY(shown->isVisible());
    QCOMPARE(FishingUi::Rows(old.PkmnBox), QStringList{"Magikarp"});
    QCOMPARE(FishingUi::Rows(old.LvlBox), QStringList{"5"});
    QCOMPARE(FishingUi::Rows(good.PkmnBox), (QStringList{"Goldeen", "Poliwag"}));
    QCOMPARE(FishingUi::Rows(good.LvlBox), (QStringList{"10", "10"}));
    for (QWidget* control : QList<QWidget*>{old.PkmnBox, old.LvlBox, good.PkmnBox, good.LvlBox})
        QVERIFY(control->isEnabled());

    // A row picked in one list is the only one selected: the editors show its entry.
    ClickRow(ui.PkmnBox, 0);
    ClickRow(good.LvlBox, 1);
    QVERIFY(ui.PkmnBox->selectedItems().isEmpty() && ui.LvlBox->selectedItems().isEmpty());
    QCOMPARE(good.PkmnBox->currentRow(), 1);
    QCOMPARE(ui.PkmnCombo->currentText(), "Poliwag");
    QCOMPARE(ui.LvlEdit->value(), 10);
    ClickRow(old.PkmnBox, 0);
    QVERIFY(good.PkmnBox->selectedItems().isEmpty() && good.LvlBox->selectedItems().isEmpty());
    QCOMPARE(ui.PkmnCombo->currentText(), "Magikarp");
    QCOMPARE(ui.LvlEdit->value(), 5);
}

void TestFishingSheet::editEveryMapRod_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("rod");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("species");
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<qint32>>("bytes"); // from the rod's first byte
    QTest::addColumn<QString>("step");
    // The Old Rod's species byte comes before its level, the Good Rod's pairs after it.
    QTest::newRow("Old Rod, both bytes") << 'R' << "OldRod" << 0 << "Staryu" << 7
                                         << QList<qint32>{0, 1} << "Replace Old Rod entry 1";
    QTest::newRow("Good Rod, a species") << 'R' << "GoodRod" << 1 << "Psyduck" << 10
                                         << QList<qint32>{3} << "Replace Good Rod entry 2";
    QTest::newRow("Good Rod, a level") << 'R' << "GoodRod" << 0 << "Goldeen" << 30
                                       << QList<qint32>{0} << "Replace Good Rod entry 1";
    QTest::newRow("Yellow's Old Rod") << 'Y' << "OldRod" << 0 << "Krabby" << 9
                                      << QList<qint32>{0, 1} << "Replace Old Rod entry 1";
}

// A Replace of a rod that every map shares: one step, in the image at once and shown on
// every map; Undo and Redo show it selected on the Fishing sheet, and Save writes exactly
// its bytes.
void TestFishingSheet::editEveryMapRod() {
    QFETCH(char, letter);
    QFETCH(QString, rod);
    QFETCH(int, row);
    QFETCH(QString, species);
    QFETCH(int, level);
    QFETCH(QList<qint32>, bytes);
    QFETCH(QString, step);
    Editor editor(Fixture(letter));
    TCorvessa& window = editor.Window;
    QuestionAnswers questions(window);
    const RodOffsets at = letter == 'Y' ? rods::YellowUs : rods::RedBlueUs;
    QList<qint32> offsets;
    for (qint32 byte : bytes)
        offsets << (rod == "OldRod" ? at.OldRod : at.GoodRod) + byte;
    PickMap(window, Route12);
    const FishingUi ui(window);
    const RodUi edited(window, rod);
    const QStringList before = FishingUi::Rows(edited.PkmnBox);
    const QStringList levelsBefore = FishingUi::Rows(edited.LvlBox);
    const QStringList superRod = FishingUi::Rows(ui.PkmnBox);
    ReplaceRodRow(ui, edited, row, species, level);

    QCOMPARE(FishingUi::Rows(edited.PkmnBox).value(row), species);
    QCOMPARE(FishingUi::Rows(edited.LvlBox).value(row), QString::number(level));
    QCOMPARE(FishingUi::Rows(ui.PkmnBox), superRod);
    QCOMPARE(Differing(editor.Original, window.Document().Rom().Data()), offsets);
    QVERIFY(window.Document().HasUnsavedSteps());
    auto* undo = Control<QAction>(window, "UndoAction");
    auto* redo = Control<QAction>(window, "RedoAction");
    QCOMPARE(undo->text(), "&Undo " + step);

    // Undo and Redo from the Land sheet: the Fishing sheet shows the entry.
    ui.Pages->setCurrentIndex(0);
    undo->trigger();
    QCOMPARE(window.Document().Rom().Data(), editor.Original);
    QCOMPARE(FishingUi::Rows(edited.PkmnBox), before);
    QCOMPARE(FishingUi::Rows(edited.LvlBox), levelsBefore);
    QCOMPARE(ui.Pages->currentWidget(), ui.Page);
    QVERIFY(edited.PkmnBox->item(row)->isSelected());
    QCOMPARE(ui.PkmnCombo->currentText(), before.value(row));
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), "&Redo " + step);
    ui.Pages->setCurrentIndex(0);
    redo->trigger();
    QCOMPARE(Differing(editor.Original, window.Document().Rom().Data()), offsets);
    QCOMPARE(ui.Pages->currentWidget(), ui.Page);
    QVERIFY(edited.PkmnBox->item(row)->isSelected());
    QCOMPARE(ui.PkmnCombo->currentText(), species);

    // Every map shows it, and no map change asks about it: it is no map's edit.
    PickMap(window, Pallet);
    QCOMPARE(questions.SaveChangesAsked, 0);
    QCOMPARE(window.Document().ShownMap(), Pallet);
    QCOMPARE(FishingUi::Rows(edited.PkmnBox).value(row), species);
    Control<QAction>(window, "SaveAction")->trigger();
    QCOMPARE(Differing(editor.Original, ReadFileBytes(editor.Rom)), offsets);
    QVERIFY(!window.Document().HasUnsavedSteps());
}

// An image without rod tables: the sheet names each rod, the rod lists are empty and nothing
// of them can be edited.
void TestFishingSheet::noRodTables() {
    Editor editor(Fixture('R', false));
    TCorvessa& window = editor.Window;
    PickMap(window, Route12);
    QVERIFY(!window.Document().Rods().Present());
    const FishingUi ui(window);
    QVERIFY(ui.TabShown());
    QCOMPARE(ui.Shared->text(), "Not found: Super Rod, Good Rod, Old Rod.");
    for (const char* prefix : {"OldRod", "GoodRod"}) {
        const RodUi rod(window, prefix);
        QCOMPARE(rod.PkmnBox->count(), 0);
        QCOMPARE(rod.LvlBox->count(), 0);
        QVERIFY(!rod.PkmnBox->isEnabled() && !rod.LvlBox->isEnabled());
    }
    QVERIFY(!ui.ReplaceBtn->isEnabled());
}

// The offset and the note are those of the list whose row is picked, and each rod's rows show
// their chances.
void TestFishingSheet::contextFollowsThePickedList() {
    Editor editor(Fixture());
    TCorvessa& window = editor.Window;
    PickMap(window, Pallet);
    const FishingUi ui(window);
    const RodUi old(window, "OldRod");
    const RodUi good(window, "GoodRod");
    QCOMPARE(Control<QLabel>(window, "OldRodChance1")->text(), "100%");
    QCOMPARE(Control<QLabel>(window, "GoodRodChance1")->text(), "50%");
    QCOMPARE(Control<QLabel>(window, "GoodRodChance2")->text(), "50%");
    QVERIFY(Control<QLabel>(window, "GoodRodChance2")->isVisibleTo(ui.Page));
    const struct {
        QListWidget* List;
        QString Offset;
        QString Note;
    } picks[] = {
        {old.LvlBox, "$E253", "Old Rod: the same on every map"},
        {good.PkmnBox, "$E27F", "Good Rod: the same on every map"},
        {ui.PkmnBox, "$E990", "Also used by: Viridian City"},
    };
    for (const auto& pick : picks) {
        ClickRow(pick.List, 0);
        QCOMPARE(ui.Offset->text(), pick.Offset);
        QCOMPARE(ui.Shared->text(), pick.Note);
    }
}

void TestFishingSheet::eachRodAlone_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("note");
    QTest::newRow("Red, its own Old Rod") << fishing_hack::RedWithOwnOldRod().Data()
                                          << QStringList{"OldRod"} << "Not found: Old Rod.";
    QTest::newRow("Yellow, its own Old and Good Rod")
        << fishing_hack::YellowWithOwnOldAndGoodRod().Data() << QStringList{"OldRod", "GoodRod"}
        << "Not found: Good Rod, Old Rod.";
}

// A rod whose code differs leaves the others shown and editable; the sheet names it, and its
// heading's tooltip says why.
void TestFishingSheet::eachRodAlone() {
    QFETCH(QByteArray, image);
    QFETCH(QStringList, missing);
    QFETCH(QString, note);
    Editor editor(image);
    TCorvessa& window = editor.Window;
    PickMap(window, Route12);
    const FishingUi ui(window);
    QVERIFY(ui.TabShown());
    QCOMPARE(FishingUi::Rows(ui.PkmnBox).value(0), "Psyduck");
    QVERIFY(ui.Shared->text().endsWith(note));
    for (const char* prefix : {"OldRod", "GoodRod"}) {
        const RodUi rod(window, prefix);
        const bool found = !missing.contains(prefix);
        QCOMPARE(rod.PkmnBox->count() > 0, found);
        QCOMPARE(rod.PkmnBox->isEnabled(), found);
        QCOMPARE(rod.Heading->text().endsWith(" (not found)"), !found);
        QCOMPARE(rod.Heading->toolTip().startsWith("its code reads no "), !found);
    }
    ReplaceRow(ui, 0, "Mew", 9);
    QCOMPARE(FishingUi::Rows(ui.PkmnBox).value(0), "Mew");
}

void TestFishingSheet::tableOverTheRods_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("message");
    const QString land =
        "map 23, land: its table at $E9A0 shares bytes with the rod tables, so it cannot change";
    QTest::newRow("a land slot") << "land slot" << land;
    QTest::newRow("the land rate") << "land rate" << land;
    QTest::newRow("a Super Rod entry")
        << "fishing slot"
        << "the rod entry at $E9A1 lies in the land table of map 23, so it cannot change\n"
           "the rod entry at $E9A2 lies in the land table of map 23, so it cannot change";
}

// A hack's layout: Route 12's land table starts at its own Super Rod group, count byte and
// all. Neither may change, as the command line refuses it: the error box says why, and the
// image, the history and the file stay as they were.
void TestFishingSheet::tableOverTheRods() {
    QFETCH(QString, edit);
    QFETCH(QString, message);
    RomBuilder rom = Fixture();
    rom.Pointer(Route12, rods::LakeGroup, PointerTable::RedBlueOffset);
    Editor editor(rom);
    TCorvessa& window = editor.Window;
    PickMap(window, Route12);
    const SheetUi land(window, "Land");
    const FishingUi fishing(window);
    const QStringList landRows = land.Rows(land.PkmnBox);
    const QStringList fishingRows = FishingUi::Rows(fishing.PkmnBox);
    QCOMPARE(land.Offset->text(), "$E9A0");
    BoxSeen box;
    ModalAnswers answers;
    answers.Box(QMessageBox::Ok, &box);
    if (edit == "land slot") {
        fishing.Pages->setCurrentWidget(land.Page);
        ClickRow(land.PkmnBox, 0);
        TypeSpecies(land.PkmnCombo, "Mew");
        QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    } else if (edit == "land rate") {
        fishing.Pages->setCurrentWidget(land.Page);
        QTest::keyClick(land.RateTrack, Qt::Key_Right);
    } else {
        ReplaceRow(fishing, 0, "Mew", 77);
    }
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(box.Text, message);
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(window.Document().Rom().Data(), editor.Original);
    QVERIFY(!window.Document().Steps().canUndo());
    QVERIFY(!window.Document().HasUnsavedSteps());
    QCOMPARE(land.Rows(land.PkmnBox), landRows);
    QCOMPARE(FishingUi::Rows(fishing.PkmnBox), fishingRows);
    QCOMPARE(land.RateTrack->value(), 4); // the group's count
    QCOMPARE(land.Percent->text(), "1.6%");
    // Nothing is left to save, and nothing to ask about.
    QuestionAnswers questions(window);
    Control<QAction>(window, "SaveAction")->trigger();
    window.close();
    QCOMPARE(questions.SaveChangesAsked + questions.OverwriteAsked, 0);
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);
}

QTEST_MAIN(TestFishingSheet)
#include "tst_fishing_sheet.moc"
