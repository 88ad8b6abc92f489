#include "cartridge_fixture.h"
#include "randomizer.h"
#include "species_table.h"
#include "window_driver.h"

#include <QCheckBox>
#include <QDialogButtonBox>

using namespace corvessa;

namespace {

// Fills the Randomize dialog as a user does, then presses OK (or Cancel).
ModalAnswers::Answer FillRandomize(const QString& seed, const QList<const char*>& checks,
                                   QString* seedShown = nullptr, bool ok = true) {
    return [=](QWidget* modal) {
        auto* seedEdit = modal->findChild<QLineEdit*>(QStringLiteral("Seed1"));
        QVERIFY2(seedEdit, modal->metaObject()->className());
        if (seedShown)
            *seedShown = seedEdit->text();
        for (const char* name : checks) {
            auto* box = Control<QCheckBox>(*modal, name);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
        if (!seed.isEmpty()) {
            seedEdit->selectAll();
            QTest::keyClicks(seedEdit, seed);
        }
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    };
}

QByteArray Expected(const QString& romFile, quint64 seed, const QString& settings) {
    RomImage image;
    image.LoadRomFile(romFile);
    return Randomize(image, seed, RandomizeSettings::FromText(settings)).Image.Data();
}

} // namespace

class TestRandomizeWindow : public QObject {
    Q_OBJECT
  private slots:
    void randomizeChangesTheImageAndMarksItUnsaved();
    void seedStartsRandomAndCancelChangesNothing();
    void settingsTheImageCannotMeetChangeNothing();
    void editsOfTheShownMapAreKept();
};

void TestRandomizeWindow::randomizeChangesTheImageAndMarksItUnsaved() {
    Editor editor(cartridge_fixture::MakeCartridge('R', true).Rom);
    PickMap(editor.Window, 12);
    const SheetUi land(editor.Window, "Land");
    const QStringList before = land.Rows(land.PkmnBox);
    ModalAnswers answers;
    answers.Then(FillRandomize("42", {"NoLegendaries1", "Water1"}));
    Control<QAction>(editor.Window, "Randomize1")->trigger();
    QCOMPARE(answers.Pending(), 0);

    const QByteArray expected = Expected(editor.Rom, 42, "v1,area,no-legendaries,tables=land+rods");
    QVERIFY(expected.mid(0xE253, 2) != editor.Original.mid(0xE253, 2)); // the Old Rod
    QCOMPARE(editor.Window.Document().Rom().Data(), expected);
    QVERIFY(expected != editor.Original);
    QCOMPARE(ReadFileBytes(editor.Rom), editor.Original);
    // The sheet shows what the image now holds.
    QStringList drawn;
    for (int i = 0; i < SlotCount; ++i)
        drawn << SpeciesName(*FindSpeciesIndex(quint8(expected[0xD0DF + 2 + 2 * i])));
    QCOMPARE(land.Rows(land.PkmnBox), drawn);
    QVERIFY(drawn != before);

    // Unsaved: closing asks first; No keeps the file as it was.
    BoxSeen seen;
    answers.Box(QMessageBox::Cancel, &seen);
    editor.Window.close();
    QVERIFY(seen.Shown);
    QCOMPARE(seen.Text, QString("Save changes?"));
    QVERIFY(editor.Window.isVisible());
    Control<QAction>(editor.Window, "Save1")->trigger();
    QCOMPARE(ReadFileBytes(editor.Rom), expected);
}

void TestRandomizeWindow::seedStartsRandomAndCancelChangesNothing() {
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    ModalAnswers answers;
    QString first;
    QString second;
    answers.Then(FillRandomize({}, {}, &first, false));
    answers.Then(FillRandomize({}, {}, &second, false));
    Control<QAction>(editor.Window, "Randomize1")->trigger();
    Control<QAction>(editor.Window, "Randomize1")->trigger();
    QCOMPARE(answers.Pending(), 0);
    bool isNumber = false;
    first.toULongLong(&isNumber);
    QVERIFY2(isNumber, qPrintable(first));
    QVERIFY(first != second);
    QCOMPARE(editor.Window.Document().Rom().Data(), editor.Original);
    // Nothing to ask about at the close.
    editor.Window.close();
    QVERIFY(!editor.Window.isVisible());
}

void TestRandomizeWindow::settingsTheImageCannotMeetChangeNothing() {
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    PickMap(editor.Window, 12);
    ModalAnswers answers;
    BoxSeen seen;
    answers.Then(FillRandomize("5", {"CatchEmAll1"}));
    answers.Box(QMessageBox::Ok, &seen);
    Control<QAction>(editor.Window, "Randomize1")->trigger();
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Text, QString("--catch-em-all needs a place for each of the 151 allowed species, "
                                "but the reachable tables have only 27 (in area mode, one for "
                                "each different species of a table)"));
    QCOMPARE(editor.Window.Document().Rom().Data(), editor.Original);
    editor.Window.close();
    QVERIFY(!editor.Window.isVisible());
}

// A Replace not yet committed goes into the image before the draw, and stays.
void TestRandomizeWindow::editsOfTheShownMapAreKept() {
    Editor editor(cartridge_fixture::MakeCartridge().Rom);
    PickMap(editor.Window, 12);
    const SheetUi land(editor.Window, "Land");
    ClickRow(land.PkmnBox, 0);
    TypeLevel(land.LvlEdit, 9);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    QVERIFY(editor.Window.Document().IsModified());
    ModalAnswers answers;
    answers.Then(FillRandomize("7", {"Land1"}));
    Control<QAction>(editor.Window, "Randomize1")->trigger();
    QCOMPARE(answers.Pending(), 0);
    const qint32 route1 = 0xD0DF;
    QCOMPARE(quint8(editor.Window.Document().Rom().Data()[route1 + 1]), quint8(9));
    QCOMPARE(land.Rows(land.LvlBox).first(), QString("9"));
    QVERIFY(editor.Window.Document().Rom().Data() != editor.Original);
}

QTEST_MAIN(TestRandomizeWindow)
#include "tst_randomize_window.moc"
