#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

namespace corvessa {

// The patch from original to edited, written atomically to fileName in the format its
// extension names; says what it wrote. originalName and editedName name the inputs in errors.
void WritePatchFile(const QByteArray& original, const QString& originalName,
                    const QByteArray& edited, const QString& editedName, const QString& fileName,
                    QTextStream& out);

// A UsageError unless fileName ends in .ips or .bps.
void CheckPatchFileName(const QString& fileName);

} // namespace corvessa
