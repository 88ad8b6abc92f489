/*
 * Tests the benchmark program and the guard that stops dialogs during a measure.
 * QuickRunPrintsEveryFigure runs the bench executable with --quick, waits at most 150 seconds, and
 * checks that the output has a table row for each named figure and one summary line.
 * DialogFailsTheMeasure shows three kinds of blocking dialog while a DialogGuard watches. It
 * expects the guard to close each dialog, report its text through Seen(), and make Check() throw a
 * BenchFailure that quotes that text. A single-shot timer closes any modal dialog still open after
 * 10 seconds, so a guard that misses one fails the test instead of hanging it.
 */
#include "dialog_guard.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <functional>

class TestBench : public QObject {
    Q_OBJECT

  private slots:
    void QuickRunPrintsEveryFigure();
    void DialogFailsTheMeasure_data();
    void DialogFailsTheMeasure();
};

// corvessa-bench --quick runs every measure to its end and prints each figure with its
// baseline; it judges none of them.
void TestBench::QuickRunPrintsEveryFigure() {
    QProcess bench;
    bench.start(QStringLiteral(CORVESSA_BENCH), {QStringLiteral("--quick")});
    // 150000 ms is 150 seconds. On a timeout the process is killed, so it does not outlive the
    // test.
    const bool finished = bench.waitForFinished(150000);
    if (!finished)
        bench.kill();
    // The output is read before `finished` is checked, so a run that timed out still shows what it
    // printed so far.
    const QString out = QString::fromUtf8(bench.readAllStandardOutput());
    QVERIFY2(finished, qPrintable("the short run did not finish:\n" + out));
    QCOMPARE(bench.exitStatus(), QProcess::NormalExit);
    // A failed measure is looked for before the exit code, so its text is the one reported.
    QVERIFY2(!out.contains(QLatin1String("**failed**")), qPrintable(out));
    QVERIFY2(bench.exitCode() == 0, qPrintable(out));
    const QStringList figures = {
        "map switch",
        "open + save of 1 MiB",
        "window start-up, first window of a process",
        "process start, from exec to the first paint",
        "resident memory after that first paint",
        "window start-up, another window of the process",
        "core scan, Red/Blue table",
        "core scan, Yellow table",
        "BPS patch size, one-slot edit",
        "BPS patch size, randomized, seed 1",
        "BPS patch size, 1 MiB grown by 1 MiB of zeros",
        "corvessa-cli dump --json of the 1 MiB image",
        "the same, with a symbol file of 20000 lines beside it",
    };
    // The figure name is escaped, so the "+" in "open + save" matches itself. A matching row looks
    // like "| map switch (…) | 12.5 ms | 10.0 ms, … | 1.25× |".
    for (const QString& figure : figures) {
        // Its row: the figure, the baseline's figure and what it is, and their ratio.
        const QRegularExpression row(QStringLiteral("^\\| %1[^|]* \\| [0-9.]+ \\S+ \\| [0-9.]+ "
                                                    "\\S+, [^|]+ \\| [0-9.]+× \\|")
                                         .arg(QRegularExpression::escape(figure)),
                                     QRegularExpression::MultilineOption);
        QVERIFY2(row.match(out).hasMatch(), qPrintable(figure + " is missing from:\n" + out));
    }
    // The run has to end its report with exactly one of the two verdicts, followed by " (".
    const QRegularExpression summary(QStringLiteral("^(Every goal met|Goals missed) \\("),
                                     QRegularExpression::MultilineOption);
    QVERIFY2(summary.match(out).hasMatch(), qPrintable(out));
}

using ShowDialog = std::function<void()>;

// Each row pairs a callable that blocks in a dialog with the text the guard should report. Message
// boxes report their message, while the plain dialog reports "title: label".
void TestBench::DialogFailsTheMeasure_data() {
    QTest::addColumn<ShowDialog>("show");
    QTest::addColumn<QString>("text");
    QTest::newRow("error box") << ShowDialog([] {
        QMessageBox::critical(nullptr, QStringLiteral("Corvessa"),
                              QStringLiteral("This file holds no wild tables"), QMessageBox::Ok);
    }) << QStringLiteral("This file holds no wild tables");
    QTest::newRow("question") << ShowDialog([] {
        QMessageBox::question(nullptr, QStringLiteral("Corvessa"), QStringLiteral("Save changes?"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }) << QStringLiteral("Save changes?");
    QTest::newRow("modal dialog") << ShowDialog([] {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Randomize"));
        // The label is parented to the dialog, which deletes it when the dialog leaves scope at
        // the end of the lambda.
        new QLabel(QStringLiteral("Seed"), &dialog);
        dialog.exec();
    }) << QStringLiteral("Randomize: Seed");
}

// A dialog is closed as soon as it shows, and the measure fails with its text.
void TestBench::DialogFailsTheMeasure() {
    QFETCH(ShowDialog, show);
    QFETCH(QString, text);
    // The guard is built before any dialog is shown, so it is already watching when show() runs.
    const DialogGuard guard;
    guard.Check(); // nothing seen yet
    // Were the dialog left open, this would end the wait instead, and the test fail.
    bool stuck = false;
    QTimer limit;
    limit.setSingleShot(true);
    // `stuck` is captured by reference. That is sound because the timer lives in this scope and
    // stops firing once it is destroyed.
    QObject::connect(&limit, &QTimer::timeout, [&stuck] {
        stuck = true;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    limit.start(10000);
    // This blocks until the dialog closes, either through the guard or through the timer.
    show();
    QVERIFY(!stuck);
    QCOMPARE(guard.Seen(), text);
    // The guard must not only see the dialog; Check() has to turn it into a BenchFailure with that
    // text.
    try {
        guard.Check();
        QFAIL("Check() passed over the dialog");
    } catch (const BenchFailure& failure) {
        QCOMPARE(failure.Text, QStringLiteral("the window showed a dialog: \"%1\"").arg(text));
    }
}

// QTEST_MAIN creates the QApplication that the widget dialogs need.
QTEST_MAIN(TestBench)
#include "tst_bench.moc"
