// The image's own species names in the window: typed with the English ones, completed, shown
// by the lists and Find, and switched to English by View > English Species Names.
#include "corvessa.h"
#include "find_species_dialog.h"
#include "named_release_fixture.h"
#include "window_driver.h"

#include <QAction>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>

using namespace corvessa;
using namespace named_release;

namespace {

// The user presses Enter in field; an open completion list takes the key, as on a desktop.
void PressEnter(QWidget* field) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : field, Qt::Key_Return);
}

// The user types text into a species field, replacing what it shows: kana come from the
// input method, committed as it commits them.
void TypeName(QComboBox* combo, const QString& text) {
    bool latin = true;
    for (const QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin)
        return TypeSpecies(combo, text);
    combo->lineEdit()->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(combo->lineEdit(), &commit);
}

// Every character of text has a glyph in font or in the fonts Qt falls back on: none shows as
// the empty box.
bool HasGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return false;
            ++glyphs;
        }
    }
    return glyphs > 0;
}

QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    return rows;
}

} // namespace

class TestWindowNames : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void replacesByEitherName_data();
    void replacesByEitherName();
    void englishNamesSwitchLive();
    void labelTellsWhyEnglish();
    void kanaShowAsThemselves();
    void banTakesTheImagesNames();

  private:
    QTemporaryDir Config;
};

void TestWindowNames::initTestCase() {
    // Where a settings file would go, watched by englishNamesSwitchLive.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
}

void TestWindowNames::replacesByEitherName_data() {
    QTest::addColumn<NamedRelease>("release");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter"); // Enter, taking the completion; else Replace
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("species");
    QTest::newRow("German, completed") << German << "pie" << true << "Piepi" << Clefairy;
    QTest::newRow("German, the English name")
        << German << "clefairy" << false << "Piepi" << Clefairy;
    QTest::newRow("French, without accents")
        << French << "melofee" << false << "Mélofée" << Clefairy;
    QTest::newRow("Japanese, completed") << Japanese << "ピッ" << true << "ピッピ" << Clefairy;
    QTest::newRow("Japanese, the English name")
        << Japanese << "Pidgey" << false << "ポッポ" << Pidgey;
}

// Slot 1's Rattata replaced: the row and the field show the image's name, and Save writes
// the species' code.
void TestWindowNames::replacesByEitherName() {
    QFETCH(NamedRelease, release);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, shown);
    QFETCH(int, species);
    Editor editor(Fixture(release));
    PickMap(editor.Window, Route1);
    const SheetUi land(editor.Window, "Land");
    ClickRow(land.PkmnBox, 1);
    land.PkmnCombo->setFocus();
    TypeName(land.PkmnCombo, typed);
    if (byEnter) {
        QVERIFY(QApplication::activePopupWidget());
        PressEnter(land.PkmnCombo);
    } else {
        QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    }
    QCOMPARE(land.Block.Slot(1), (EncounterSlot{4, SpeciesIds[size_t(species)]}));
    QCOMPARE(land.PkmnBox->item(1)->text(), shown);
    QCOMPARE(land.PkmnCombo->currentText(), shown);
    editor.Window.SaveChosen();
    QByteArray expected = editor.Original;
    expected[Route1Block + 4] = char(SpeciesIds[size_t(species)]);
    QCOMPARE(ReadFileBytes(editor.Rom), expected);
}

// The lists, the drop-downs and their completion, and Find follow the View choice at once;
// typing takes either name all along, and no settings file is written.
void TestWindowNames::englishNamesSwitchLive() {
    Editor editor(Fixture(German));
    TCorvessa& window = editor.Window;
    PickMap(window, Route1);
    const SheetUi land(window, "Land");
    auto* english = Control<QAction>(window, "EnglishNamesAction");
    QVERIFY(english->isCheckable());
    QVERIFY(!english->isChecked());
    QCOMPARE(Rows(land.PkmnBox).mid(0, 2), (QStringList{"Taubsi", "Rattfratz"}));
    ClickRow(land.PkmnBox, 0);
    QCOMPARE(land.PkmnCombo->currentText(), "Taubsi");

    english->trigger();
    QVERIFY(english->isChecked());
    QCOMPARE(Rows(land.PkmnBox).mid(0, 2), (QStringList{"Pidgey", "Rattata"}));
    QCOMPARE(land.PkmnCombo->currentText(), "Pidgey");
    QCOMPARE(SpeciesItemText(Control<QComboBox>(window, "WaterSpeciesCombo"), Clefairy),
             "Clefairy");
    land.PkmnCombo->setFocus();
    TypeSpecies(land.PkmnCombo, "piep");
    QCOMPARE(land.PkmnCombo->completer()->completionCount(), 1); // the image's name, offered too
    TypeSpecies(land.PkmnCombo, "piepi");
    QCOMPARE(ShownSpecies(land.PkmnCombo), Clefairy);
    QCOMPARE(land.PkmnCombo->currentText(), "Clefairy");

    // Find opens on the names shown.
    QString findsItem;
    int findsIndex = -1;
    ModalAnswers answers;
    answers.Then([&](QWidget* modal) {
        auto* species = Control<QComboBox>(*modal, "Species1");
        findsItem = SpeciesItemText(species, Pidgey);
        TypeSpecies(species, "taubsi");
        findsIndex = ShownSpecies(species).value_or(-1);
        QTest::keyClick(Control<QListWidget>(*modal, "Places1"), Qt::Key_Escape);
    });
    Control<QAction>(window, "FindSpeciesAction")->trigger();
    QCOMPARE(findsItem, "Pidgey");
    QCOMPARE(findsIndex, Pidgey);

    english->trigger();
    QCOMPARE(Rows(land.PkmnBox).mid(0, 2), (QStringList{"Taubsi", "Rattfratz"}));
    QCOMPARE(SpeciesItemText(land.PkmnCombo, Clefairy), "Piepi");
    TypeSpecies(land.PkmnCombo, "piep");
    QCOMPARE(land.PkmnCombo->completer()->completionCount(), 1);
    QCOMPARE(QDir(Config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The game label's tooltip says why English names stand in, and only then.
void TestWindowNames::labelTellsWhyEnglish() {
    Editor named(Fixture(German));
    QVERIFY(!Control<QLabel>(named.Window, "GameNameLabel")->toolTip().contains("English names"));
    QByteArray bytes = Fixture(German);
    for (qint32 i = NameCode; i < NameCode + 0x20; ++i)
        bytes[i] = 0; // no code reads a name table, and the release gives none
    Editor unnamed(bytes);
    const QString tip = Control<QLabel>(unnamed.Window, "GameNameLabel")->toolTip();
    QVERIFY2(tip.contains("English names: "), qPrintable(tip));
}

// Under the fonts the dependencies install, the lists and the field show kana, not boxes.
void TestWindowNames::kanaShowAsThemselves() {
    Editor editor(Fixture(Japanese));
    PickMap(editor.Window, Route1);
    const SheetUi land(editor.Window, "Land");
    ClickRow(land.PkmnBox, 1);
    QCOMPARE(land.PkmnCombo->currentText(), "コラッタ");
    QVERIFY2(HasGlyphs(land.PkmnBox->item(0)->text(), land.PkmnBox->font()),
             "no font shows kana: scripts/deps.sh installs fonts-vlgothic");
    QVERIFY(HasGlyphs(land.PkmnCombo->currentText(), land.PkmnCombo->font()));
    QVERIFY(HasGlyphs("ァィゥェォッャュョヮヴガパ", land.PkmnBox->font()));
    QVERIFY(!HasGlyphs(QString(QChar(0xE000)), land.PkmnBox->font())); // a private-use one
}

// Edit > Randomize...'s Ban takes the image's names: neither banned species is drawn.
void TestWindowNames::banTakesTheImagesNames() {
    Editor editor(Fixture(German));
    ModalAnswers answers;
    answers.Then([](QWidget* modal) {
        QTest::keyClicks(Control<QLineEdit>(*modal, "Ban1"), "taubsi, Rattfratz");
        auto* seed = Control<QLineEdit>(*modal, "Seed1");
        seed->selectAll();
        QTest::keyClicks(seed, "5");
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    BoxSeen done;
    answers.Box(QMessageBox::Ok, &done);
    Control<QAction>(editor.Window, "RandomizeAction")->trigger();
    QVERIFY(done.Shown);
    QCOMPARE(answers.Pending(), 0);
    const QByteArray drawn = editor.Window.Document().Rom().Data();
    QVERIFY(drawn != editor.Original);
    for (int slot = 0; slot < MaxSlots; ++slot) {
        const quint8 code = quint8(drawn[Route1Block + 2 + 2 * slot]);
        QVERIFY(code != SpeciesIds[Pidgey]);
        QVERIFY(code != SpeciesIds[Rattata]);
    }
}

QTEST_MAIN(TestWindowNames)
#include "tst_window_names.moc"
