// corvessa FILE: the file named on the command line opens at start as File > Open opens it.
#include "start_file.h"
#include "window_driver.h"

#include <QAction>
#include <QDir>

class TestStartFile : public QObject {
    Q_OBJECT
  private slots:
    void opensAtStart_data();
    void opensAtStart();
};

void TestStartFile::opensAtStart_data() {
    // Names are relative to the test's folder, which is the current directory; "red.gb" is a
    // Red fixture, "-red.gb" a copy of it, "missing.gb" does not exist.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened");  // the file loaded afterwards, if any
    QTest::addColumn<QString>("refused"); // the file the error box names, if any
    QTest::newRow("file") << QStringList{"red.gb"} << "red.gb"
                          << "";
    QTest::newRow("missing file") << QStringList{"missing.gb"} << ""
                                  << "missing.gb";
    QTest::newRow("folder") << QStringList{"."} << ""
                            << ".";
    QTest::newRow("options and a second file ignored")
        << QStringList{"--version", "-x", "", "red.gb", "missing.gb"} << "red.gb"
        << "";
    QTest::newRow("a name like an option after --")
        << QStringList{"--", "-red.gb", "missing.gb"} << "-red.gb"
        << "";
    QTest::newRow("no file") << QStringList{"--help"} << ""
                             << "";
    QTest::newRow("nothing") << QStringList{} << ""
                             << "";
}

void TestStartFile::opensAtStart() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    QFETCH(QString, refused);
    QTemporaryDir folder;
    const QString red = WriteRom(folder, RomBuilder('R'), "red.gb");
    QVERIFY(QFile::copy(red, folder.filePath("-red.gb")));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const QDir here(folder.path());

    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoxSeen seen;
    ModalAnswers answers;
    answers.Box(QMessageBox::Ok, &seen);
    OpenStartFile(window, QStringList{"corvessa"} + arguments);
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(seen.Shown, !refused.isEmpty());
    if (seen.Shown) {
        QCOMPARE(seen.Title, "Corvessa");
        QCOMPARE(seen.Icon, QMessageBox::Critical);
        QCOMPARE(seen.Text, QStringLiteral("Unable to open file \"%1\"")
                                .arg(QFileInfo(here.filePath(refused)).absoluteFilePath()));
    }
    // Named as the open dialog names a file: its absolute path.
    QCOMPARE(window.Document().RomFileName(), opened.isEmpty() ? QString() : here.filePath(opened));
    QCOMPARE(Control<QAction>(window, "SaveAction")->isEnabled(), !opened.isEmpty());
    QCOMPARE(Control<QComboBox>(window, "MapCombo")->isEnabled(), !opened.isEmpty());
    QCOMPARE(Control<QLabel>(window, "GameNameLabel")->text(), opened.isEmpty() ? "None" : "Red");
}

QTEST_MAIN(TestStartFile)
#include "tst_start_file.moc"
