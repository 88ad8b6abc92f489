// A .gb or .gbc file dropped on the window opens as File > Open opens it, prompt first.
#include "window_driver.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

RomBuilder Fixture(quint8 rate) {
    RomBuilder rom('R');
    rom.Pointer(12, 0xE400).Block(0xE400, rate, FullSlots());
    return rom;
}

// Drops urls (names in folder, or whole urls where they hold "://") on target, as a file
// manager does: an enter, a move, then the drop. Whether the window took it.
bool Drop(QWidget* target, const QTemporaryDir& folder, const QStringList& names) {
    QList<QUrl> urls;
    for (const QString& name : names)
        urls << (name.contains("://") ? QUrl(name) : QUrl::fromLocalFile(folder.filePath(name)));
    QMimeData data;
    data.setUrls(urls);
    // File managers offer the names as text too, which a text field would take.
    data.setText(urls.first().toString());
    const QPoint at = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    const bool entered = enter.isAccepted();
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (drop.isAccepted() && drop.dropAction() != Qt::CopyAction)
        qFatal("a dropped file must be copied, never moved");
    return entered && move.isAccepted() && drop.isAccepted();
}

} // namespace

class TestDropOpen : public QObject {
    Q_OBJECT
  private slots:
    void dropOpens_data();
    void dropOpens();
    void noDropWhileABoxIsOpen();
};

void TestDropOpen::dropOpens_data() {
    // The window has open.gb loaded, map 12 shown; the folder also holds other.gb, other.GBC,
    // notes.txt and other.gba, each another image.
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("target"); // the window, or a control's object name
    QTest::addColumn<bool>("edit");      // an unsaved Replace on map 12 first
    QTest::addColumn<int>("answer");     // to the one box expected; NoButton for none
    QTest::addColumn<QString>("box");    // its text
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("loaded"); // the file loaded afterwards
    const int none = QMessageBox::NoButton;
    const int ok = QMessageBox::Ok;
    const QStringList gb{"other.gb"};

    QTest::newRow(".gb") << gb << "" << false << none << "" << true << "other.gb";
    QTest::newRow(".GBC") << QStringList{"other.GBC"} << "" << false << none << "" << true
                          << "other.GBC";
    QTest::newRow("a text file ignored")
        << QStringList{"notes.txt"} << "" << false << none << "" << false << "open.gb";
    QTest::newRow("another extension ignored")
        << QStringList{"other.gba"} << "" << false << none << "" << false << "open.gb";
    QTest::newRow("the first ROM of several") << QStringList{"notes.txt", "other.GBC", "other.gb"}
                                              << "" << false << none << "" << true << "other.GBC";
    QTest::newRow("a remote file ignored") << QStringList{"http://example.com/other.gb"} << ""
                                           << false << none << "" << false << "open.gb";
    QTest::newRow("on the species field, not into it")
        << gb << "LandSpeciesCombo" << false << none << "" << true << "other.gb";
    QTest::newRow("on a list") << gb << "LandSpeciesList" << false << none << "" << true
                               << "other.gb";
    QTest::newRow("unsaved edits, Yes")
        << gb << "" << true << int(QMessageBox::Yes) << "Save changes?" << true << "other.gb";
    QTest::newRow("unsaved edits, No")
        << gb << "" << true << int(QMessageBox::No) << "Save changes?" << true << "other.gb";
    QTest::newRow("unsaved edits, Cancel")
        << gb << "" << true << int(QMessageBox::Cancel) << "Save changes?" << true << "open.gb";
    QTest::newRow("a missing file: the error box of Open")
        << QStringList{"missing.gb"} << "" << false << ok << "Unable to open file \"%1\"" << true
        << "open.gb";
}

void TestDropOpen::dropOpens() {
    QFETCH(QStringList, dropped);
    QFETCH(QString, target);
    QFETCH(bool, edit);
    QFETCH(int, answer);
    QFETCH(QString, box);
    QFETCH(bool, taken);
    QFETCH(QString, loaded);
    Editor editor(Fixture(25), "open.gb");
    for (const char* name : {"other.gb", "other.GBC", "notes.txt", "other.gba"})
        WriteRom(editor.Folder, Fixture(7), name);
    TCorvessa& window = editor.Window;
    PickMap(window, 12);
    const SheetUi land(window, "Land");
    if (edit) {
        ClickRow(land.PkmnBox, 0);
        TypeLevel(land.LvlEdit, 77);
        QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
        QVERIFY(window.Document().IsModified());
    }

    BoxSeen seen;
    ModalAnswers answers;
    if (answer != QMessageBox::NoButton)
        answers.Box(QMessageBox::StandardButton(answer), &seen);
    QWidget* on = &window;
    if (!target.isEmpty()) {
        on = Control<QWidget>(window, qPrintable(target));
        if (auto* combo = qobject_cast<QComboBox*>(on))
            on = combo->lineEdit();
        if (auto* list = qobject_cast<QListWidget*>(on))
            on = list->viewport();
    }
    QCOMPARE(Drop(on, editor.Folder, dropped), taken);
    // The file opens once the drop is over.
    QTRY_COMPARE(answers.Pending(), 0);
    QTest::qWait(50);

    QCOMPARE(seen.Text, box.arg(editor.Folder.filePath(dropped.first())));
    if (seen.Shown)
        QCOMPARE(seen.Title, "Corvessa");
    QCOMPARE(window.Document().RomFileName(), editor.Folder.filePath(loaded));
    // Cancel keeps the file open with its edit, which is in the image.
    QByteArray image =
        ReadFileBytes(editor.Folder.filePath(loaded == "open.gb" ? "open.gb" : "other.gb"));
    if (answer == QMessageBox::Cancel)
        image[0xE401] = char(77);
    QCOMPARE(window.Document().Rom().Data(), image);
    QVERIFY(!land.PkmnCombo->currentText().contains("other")); // no name dropped into it
    QCOMPARE(window.windowTitle(), loaded + QStringLiteral("[*] \u2014 Corvessa"));
    // Yes saved the edit into open.gb before the other file opened.
    const QByteArray saved = ReadFileBytes(editor.Folder.filePath("open.gb"));
    QCOMPARE(saved[0xE401] == char(77), answer == QMessageBox::Yes);
    QCOMPARE(window.Document().IsModified(), answer == QMessageBox::Cancel);
}

void TestDropOpen::noDropWhileABoxIsOpen() {
    // "Save changes?" of a map change is open: its handler still has the old image to settle.
    Editor editor(Fixture(25), "open.gb");
    WriteRom(editor.Folder, Fixture(7), "other.gb");
    TCorvessa& window = editor.Window;
    PickMap(window, 12);
    const SheetUi land(window, "Land");
    ClickRow(land.PkmnBox, 0);
    TypeLevel(land.LvlEdit, 77);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
    bool taken = true;
    ModalAnswers answers;
    answers.Then([&](QWidget* box) {
        taken = Drop(&window, editor.Folder, {"other.gb"});
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click();
    });
    PickMap(window, 13);
    QCOMPARE(answers.Pending(), 0);
    QVERIFY(!taken);
    QTest::qWait(50);
    QCOMPARE(window.Document().RomFileName(), editor.Rom);
    QVERIFY(window.Document().IsModified());
}

QTEST_MAIN(TestDropOpen)
#include "tst_drop_open.moc"
