#include "cli_error.h"
#include "commands.h"
#include "located_tables.h"
#include "rom/signal_cleanup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>

using corvessa::ChangeError;
using corvessa::CoreError;
using corvessa::UsageError;

namespace {

// A failed check can list a fault for every slot of every map: the first ones tell enough.
constexpr qsizetype MaxErrorLines = 50;

QString FirstLines(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= MaxErrorLines)
        return text;
    return lines.first(MaxErrorLines).join(QLatin1Char('\n')) +
           QStringLiteral("\n... and %1 more").arg(lines.size() - MaxErrorLines);
}

// The window shows the bare message; here it also names the file and the system's reason.
QString Described(const CoreError& error) {
    QString text = error.message();
    const QString file = error.FileName();
    if (!file.isEmpty() && !text.contains(QLatin1Char('"') + file + QLatin1Char('"')))
        text = file + QStringLiteral(": ") + text;
    if (!error.Reason().isEmpty())
        text += QStringLiteral(" (%1)").arg(error.Reason());
    return text;
}

int Run(QTextStream& out, QTextStream& err) {
    try {
        return corvessa::RunCommandLine(QCoreApplication::arguments(), out);
    } catch (const UsageError& e) {
        err << e.message() << "\nTry \"corvessa-cli --help\".\n";
        return e.status();
    } catch (const ChangeError& e) {
        err << FirstLines(e.message()) << '\n';
        return 1;
    } catch (const corvessa::ImageRefused& e) {
        err << Described(e) << '\n';
        return 1;
    } catch (const CoreError& e) {
        err << Described(e) << '\n';
        return 2;
    }
}

} // namespace

// Exit status: 0 done, 1 bad usage, changes the image cannot take or an image with no tables
// found, 2 a file that cannot
// be read or written, standard output included; diff has 1 for images that differ and 2 for bad
// usage.
int main(int argc, char* argv[]) {
    // Past a file-size limit a write then fails with an error the save reports, instead of the
    // signal ending the program midway with no word.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Ctrl+C or a kill midway leaves neither the lock nor a temporary copy behind.
    corvessa::RemoveFilesOnTerminatingSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvessa-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVESSA_VERSION));
    QFile standardOutput;
    if (!standardOutput.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 2;
    QTextStream out(&standardOutput);
    QTextStream err(stderr);
    const int status = Run(out, err);
    out.flush();
    if (out.status() != QTextStream::Ok) {
        err << "standard output: Stream write error (" << standardOutput.errorString() << ")\n";
        return 2;
    }
    return status;
}
