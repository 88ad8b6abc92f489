#pragma once

#include <QStringList>
#include <QTextStream>

namespace corvessa {

// Parses the command line and runs its command, printing to out, and gives the exit status
// (1 for diff when the images differ). Files are read and written here only. Throws
// UsageError, ChangeError or the core's CoreError.
int RunCommandLine(const QStringList& arguments, QTextStream& out);

} // namespace corvessa
