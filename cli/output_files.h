#pragma once

#include <QString>
#include <QStringList>

namespace corvessa {

// True when a and b are one file: for files that exist, the same device and inode (so a hard
// link, a symbolic link or another spelling is the same file); for names that do not exist
// yet, the same name in the same canonical folder.
bool SameFile(const QString& a, const QString& b);

// A UsageError when an output is one of the inputs or another output, before anything is read
// or written. "-" (standard input or output) is never the same as anything.
void CheckOutputs(const QStringList& inputs, const QStringList& outputs);

} // namespace corvessa
