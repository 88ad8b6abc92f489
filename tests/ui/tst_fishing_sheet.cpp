// The Fishing sheet: shown for a map with a Super Rod list, edited and saved like the others.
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

RomBuilder Fixture(char letter = 'R') {
    RomBuilder rom(letter, letter == 'Y' ? rods::YellowSize : 0x10000);
    const qint32 table = letter == 'Y' ? PointerTable::YellowOffset : PointerTable::RedBlueOffset;
    rom.Pointer(Route1, 0xD000, table).Block(0xD000, 25, FullSlots());
    rom.Pointer(Route12, 0xD100, table).Block(0xD100, 15, FullSlots());
    if (letter == 'Y')
        rods::PutYellowRods(rom);
    else
        rods::PutRedBlueRods(rom);
    return rom;
}

struct FishingUi {
    explicit FishingUi(const TCorvessa& window)
        : Pages(Control<QTabWidget>(window, "PkmnControl1")),
          Page(Control<QWidget>(window, "FishingSheet1")),
          PkmnBox(Control<QListWidget>(window, "FishingPkmnBox1")),
          LvlBox(Control<QListWidget>(window, "FishingLvlBox1")),
          PkmnCombo(Control<QComboBox>(window, "FishingPkmnCombo1")),
          LvlEdit(Control<QSpinBox>(window, "FishingLvlEdit1")),
          ReplaceBtn(Control<QPushButton>(window, "FishingReplaceBtn1")),
          Offset(Control<QLabel>(window, "FishingOffset2")),
          Shared(Control<QLabel>(window, "FishingShared1")),
          Chances{Control<QLabel>(window, "FER_1"), Control<QLabel>(window, "FER_2"),
                  Control<QLabel>(window, "FER_3"), Control<QLabel>(window, "FER_4")} {}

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
};

void TestFishingSheet::presence_data() {
    QTest::addColumn<int>("map");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("chances");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("offset");
    QTest::newRow("fishing only") << Pallet << "FishingSheet1" << QStringList{"Magikarp"}
                                  << QStringList{"100%"} << "Also used by: Viridian City"
                                  << "$E990";
    QTest::newRow("shared by four")
        << Cinnabar << "FishingSheet1" << QStringList{"Tentacool", "Staryu"}
        << QStringList{"50%", "50%"} << "Also used by: Route 20, Route 21, Seafoam Islands (3)"
        << "$E980";
    QTest::newRow("land and fishing")
        << Route12 << "LandSheet1" << QStringList{"Psyduck", "Goldeen", "Krabby", "Horsea"}
        << QStringList{"25%", "25%", "25%", "25%"} << ""
        << "$E9A0";
    QTest::newRow("land only") << Route1 << "LandSheet1" << QStringList{} << QStringList{} << ""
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
    QCOMPARE(Control<QLabel>(window, "NoPkmnLabel1")->isVisible(), active.isEmpty());
    QCOMPARE(ui.Pages->isVisible(), !active.isEmpty());
    QCOMPARE(window.IsDataLoaded(), !active.isEmpty());
    if (!active.isEmpty())
        QCOMPARE(ui.Pages->currentWidget()->objectName(), active);
    if (!active.isEmpty())
        QCOMPARE(ui.TabShown(), fishing);
    if (map == Pallet || map == Cinnabar)
        QVERIFY(!ui.Pages->isTabVisible(0) && !ui.Pages->isTabVisible(1));
    for (QWidget* control :
         QList<QWidget*>{ui.PkmnBox, ui.LvlBox, ui.PkmnCombo, ui.LvlEdit, ui.ReplaceBtn})
        QCOMPARE(control->isEnabled(), fishing || active.isEmpty());
    QCOMPARE(FishingUi::Rows(ui.PkmnBox), names);
    QCOMPARE(ui.LvlBox->count(), names.size());
    QCOMPARE(ui.ShownChances(), chances);
    QCOMPARE(ui.Shared->text(), shared);
    QCOMPARE(ui.Offset->text(), offset);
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

// A fishing-only map has no DataOffset: its list is committed all the same, exactly its two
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
    QCOMPARE(window.Document().Rom().Data(), editor.Original);

    const QList<qint32> entry{rods::SeaGroup + 3, rods::SeaGroup + 4};
    if (viaPrompt) {
        ModalAnswers answers;
        answers.Box(QMessageBox::Yes);
        PickMap(window, 32);
        QCOMPARE(answers.Pending(), 0);
        QCOMPARE(Differing(editor.Original, window.Document().Rom().Data()), entry);
    } else {
        Control<QAction>(window, "Save1")->trigger();
        QVERIFY(!window.Document().IsModified());
        QCOMPARE(Differing(editor.Original, ReadFileBytes(editor.Rom)), entry);
        PickMap(window, 32);
    }
    QCOMPARE(FishingUi::Rows(ui.PkmnBox), (QStringList{"Tentacool", "Magikarp"}));
    QCOMPARE(ui.Shared->text(), "Also used by: Cinnabar Island, Route 20, Seafoam Islands (3)");
}

QTEST_MAIN(TestFishingSheet)
#include "tst_fishing_sheet.moc"
