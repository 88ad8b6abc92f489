#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/resource.h>

// corvessa-cli run as a user runs it, from a test whose target defines CORVESSA_CLI as its path.
namespace cli_run {

struct Result {
    int Status = -1; // also for a run that hangs or is killed
    QString Out;
    QString Err;
};

inline Result Finish(QProcess& process) {
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// In folder, when given; a file-size limit, when given, makes the disk full for it alone.
inline Result RunCli(const QStringList& arguments, const QString& folder = {},
                     std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    QProcess process;
    process.setWorkingDirectory(folder);
    if (fileSizeLimit) {
        const rlim_t limit = *fileSizeLimit;
        // As `ulimit -f` does: SIGXFSZ keeps the disposition the program sets itself.
        process.setChildProcessModifier([limit] {
            rlimit lowered{};
            getrlimit(RLIMIT_FSIZE, &lowered);
            lowered.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &lowered);
        });
    }
    process.start(QStringLiteral(CORVESSA_CLI), arguments);
    return Finish(process);
}

// The real program, run through bash as a user runs it; CLI stands for its path.
inline Result Shell(QString command, const QString& folder) {
    command.replace("CLI", QStringLiteral(CORVESSA_CLI));
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start("bash", {"-c", command});
    return Finish(process);
}

} // namespace cli_run
