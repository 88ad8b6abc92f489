#pragma once

#include <QStringList>
#include <QTextStream>

namespace corvessa {

// Parses the command line, finds its command and runs it, printing to out, and gives the exit
// status (1 for diff when the images differ). Throws UsageError, ChangeError or the core's
// CoreError; the caller turns each into its message and exit status.
int RunCommandLine(const QStringList& arguments, QTextStream& out);

} // namespace corvessa
