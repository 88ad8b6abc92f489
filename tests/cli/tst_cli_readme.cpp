// Runs every console example of the README and of corvessa-cli's man page with the real
// program, in a folder laid out as the examples assume (red.gb, and build/cli/corvessa-cli for
// the README, corvessa-cli on the PATH for the man page), and checks that each prints what the
// document shows. The ROM is laid out as a cartridge, so the restore step meets the bytes a real
// one has.
#include "cli_fixture.h"
#include "doc_examples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace cli_fixture;
using doc_examples::Example;

namespace {

bool Matches(const QStringList& got, qsizetype g, const QStringList& want, qsizetype w) {
    if (w == want.size())
        return g == got.size();
    if (want[w].trimmed() == QLatin1String("...")) {
        for (qsizetype skip = g; skip <= got.size(); ++skip) {
            if (Matches(got, skip, want, w + 1))
                return true;
        }
        return false;
    }
    return g < got.size() && got[g] == want[w] && Matches(got, g + 1, want, w + 1);
}

// The page as man shows it, each line trimmed.
QStringList RenderedLines(const QString& page) {
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("250"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    man.setProcessEnvironment(environment);
    man.start(QStringLiteral("man"), {QStringLiteral("-l"), page});
    if (!man.waitForFinished(30000) || man.exitCode() != 0)
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(man.readAllStandardOutput()).split('\n'))
        lines << line.trimmed();
    return lines;
}

} // namespace

class TestCliReadme : public QObject {
    Q_OBJECT
  private slots:
    void examplesPrintWhatTheDocsShow_data();
    void examplesPrintWhatTheDocsShow();
};

void TestCliReadme::examplesPrintWhatTheDocsShow_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("program"); // as the examples name it
    QTest::newRow("README") << QStringLiteral(CORVESSA_README)
                            << QStringLiteral("build/cli/corvessa-cli");
#ifdef CORVESSA_CLI_MAN
    QTest::newRow("man page") << QStringLiteral(CORVESSA_CLI_MAN) << QStringLiteral("corvessa-cli");
#endif
}

void TestCliReadme::examplesPrintWhatTheDocsShow() {
    QFETCH(QString, document);
    QFETCH(QString, program);
    QFile file(document);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const bool manPage = !document.endsWith(QLatin1String(".md"));
    QStringList badLines;
    const std::vector<doc_examples::Block> blocks =
        manPage ? doc_examples::ManPageBlocks(text, badLines) : doc_examples::MarkdownBlocks(text);
    QVERIFY2(badLines.isEmpty(),
             qPrintable("escapes this test cannot read:\n" + badLines.join('\n')));
    std::vector<Example> examples;
    for (const doc_examples::Block& block : blocks)
        examples.insert(examples.end(), block.Examples.begin(), block.Examples.end());
    const auto shows = [&examples, &program](const QString& arguments) {
        return std::any_of(examples.begin(), examples.end(), [&](const Example& e) {
            return e.Command == program + QLatin1Char(' ') + arguments;
        });
    };
    // The examples this test is about must still be there: dump, edit, apply, restore.
    QVERIFY(shows("dump red.gb --json > red.json"));
    QVERIFY(shows("apply red.gb changes.json"));
    QVERIFY(shows("apply red.gb red.json"));
    if (manPage) {
        // What the test runs is what a reader of the page sees.
        const QStringList rendered = RenderedLines(document);
        QVERIFY2(!rendered.isEmpty(), "man -l cannot show the page");
        for (const Example& example : examples) {
            for (const QString& line : QStringList{"$ " + example.Command} + example.Output)
                QVERIFY2(rendered.contains(line.trimmed()),
                         qPrintable("the page does not show the line:\n" + line));
        }
    }

    QTemporaryDir dir, bin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (program.contains(QLatin1Char('/'))) {
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(program).path()));
        QVERIFY(QFile::link(QStringLiteral(CORVESSA_CLI), dir.filePath(program)));
    } else {
        QVERIFY(QFile::link(QStringLiteral(CORVESSA_CLI), bin.filePath(program)));
        environment.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') +
                                                       environment.value(QStringLiteral("PATH")));
    }
    const QByteArray cartridge = ReadmeCartridge();
    QVERIFY(WriteFileBytes(dir.filePath("red.gb"), cartridge));

    static const QRegularExpression cat(QStringLiteral("^cat (\\S+)$"));
    for (const Example& example : examples) {
        // A file the document shows with cat is written as shown.
        const QRegularExpressionMatch shown = cat.match(example.Command);
        if (shown.hasMatch() && !QFile::exists(dir.filePath(shown.captured(1))))
            QVERIFY(WriteFileBytes(dir.filePath(shown.captured(1)),
                                   (example.Output.join('\n') + '\n').toUtf8()));
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.setProcessEnvironment(environment);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), example.Command});
        QVERIFY(shell.waitForFinished(30000));
        QStringList got = QString::fromUtf8(shell.readAll()).split('\n');
        if (got.last().isEmpty())
            got.removeLast();
        QVERIFY2(Matches(got, 0, example.Output, 0),
                 qPrintable(QStringLiteral("$ %1\nprinted:\n%2\n%3 shows:\n%4")
                                .arg(example.Command, got.join('\n'), document,
                                     example.Output.join('\n'))));
    }
    // The restore step put back every byte.
    QCOMPARE(ReadFileBytes(dir.filePath("red.gb")), cartridge);
}

QTEST_GUILESS_MAIN(TestCliReadme)
#include "tst_cli_readme.moc"
