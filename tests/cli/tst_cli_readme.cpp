// Runs every console example of the README with the real program, in a folder laid out as the
// examples assume (red.gb, build/cli/corvessa-cli), and checks that each prints what the README
// shows. The ROM is laid out as a cartridge, so the restore step meets the bytes a real one has.
#include "cli_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace cli_fixture;

namespace {

struct Example {
    QString Command;    // after the "$ " prompt
    QStringList Output; // the lines below it; a line "..." stands for any lines
};

std::vector<Example> ConsoleExamples(const QString& readme) {
    std::vector<Example> examples;
    bool inConsole = false;
    for (const QString& line : readme.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("```")))
            inConsole = !inConsole && line == QLatin1String("```console");
        else if (inConsole && line.startsWith(QLatin1String("$ ")))
            examples.push_back({line.mid(2), {}});
        else if (inConsole && !examples.empty())
            examples.back().Output.append(line);
    }
    return examples;
}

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

} // namespace

class TestCliReadme : public QObject {
    Q_OBJECT
  private slots:
    void examplesPrintWhatTheReadmeShows();
};

void TestCliReadme::examplesPrintWhatTheReadmeShows() {
    QFile file(QStringLiteral(CORVESSA_README));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::vector<Example> examples = ConsoleExamples(QString::fromUtf8(file.readAll()));
    const auto shows = [&examples](const QString& command) {
        return std::any_of(examples.begin(), examples.end(),
                           [&command](const Example& e) { return e.Command == command; });
    };
    // The examples this test is about must still be there: dump, edit, apply, restore.
    QVERIFY(shows("build/cli/corvessa-cli dump red.gb --json > red.json"));
    QVERIFY(shows("build/cli/corvessa-cli apply red.gb changes.json"));
    QVERIFY(shows("build/cli/corvessa-cli apply red.gb red.json"));

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("build/cli"));
    QVERIFY(QFile::link(QStringLiteral(CORVESSA_CLI), dir.filePath("build/cli/corvessa-cli")));
    const QByteArray cartridge = ReadmeCartridge();
    QVERIFY(WriteFileBytes(dir.filePath("red.gb"), cartridge));

    static const QRegularExpression cat(QStringLiteral("^cat (\\S+)$"));
    for (const Example& example : examples) {
        // A file the README shows with cat is written as shown.
        const QRegularExpressionMatch shown = cat.match(example.Command);
        if (shown.hasMatch() && !QFile::exists(dir.filePath(shown.captured(1))))
            QVERIFY(WriteFileBytes(dir.filePath(shown.captured(1)),
                                   (example.Output.join('\n') + '\n').toUtf8()));
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), example.Command});
        QVERIFY(shell.waitForFinished(30000));
        QStringList got = QString::fromUtf8(shell.readAll()).split('\n');
        if (got.last().isEmpty())
            got.removeLast();
        QVERIFY2(Matches(got, 0, example.Output, 0),
                 qPrintable(QStringLiteral("$ %1\nprinted:\n%2\nthe README shows:\n%3")
                                .arg(example.Command, got.join('\n'), example.Output.join('\n'))));
    }
    // The restore step put back every byte.
    QCOMPARE(ReadFileBytes(dir.filePath("red.gb")), cartridge);
}

QTEST_GUILESS_MAIN(TestCliReadme)
#include "tst_cli_readme.moc"
