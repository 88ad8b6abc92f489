#pragma once

#include <QStringList>
#include <QTextStream>

namespace corvessa {

// Parses the command line and runs its command, printing to out. Files are read and
// written here only. Throws UsageError, ChangeError or the core's CoreError.
void RunCommandLine(const QStringList& arguments, QTextStream& out);

} // namespace corvessa
