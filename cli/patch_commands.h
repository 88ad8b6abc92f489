#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace corvessa {

// "corvessa-cli patch create|apply|info ...": arguments are the whole command line.
// Throws UsageError, ChangeError (a bad patch, a wrong base image) or the core's CoreError.
void RunPatchCommand(const QStringList& arguments, QTextStream& out);

// The patch from original to edited, written atomically to fileName in the format its
// extension names; says what it wrote. originalName and editedName name the inputs in errors.
void WritePatchFile(const QByteArray& original, const QString& originalName,
                    const QByteArray& edited, const QString& editedName, const QString& fileName,
                    QTextStream& out);

// A UsageError unless fileName ends in .ips or .bps.
void CheckPatchFileName(const QString& fileName);

} // namespace corvessa
