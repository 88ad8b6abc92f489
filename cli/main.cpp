#include "cli_error.h"
#include "commands.h"

#include <QCoreApplication>
#include <QTextStream>

using corvessa::ChangeError;
using corvessa::CoreError;
using corvessa::UsageError;

// Exit status: 0 done, 1 bad usage or changes the image cannot take, 2 a file that cannot
// be read or written; diff has 1 for images that differ and 2 for bad usage.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvessa-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVESSA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        return corvessa::RunCommandLine(QCoreApplication::arguments(), out);
    } catch (const UsageError& e) {
        err << e.message() << "\nTry \"corvessa-cli --help\".\n";
        return e.status();
    } catch (const ChangeError& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const CoreError& e) {
        err << e.message() << '\n';
        return 2;
    }
}
