#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace corvessa {

enum class PatchFormat { Ips, Bps };

// The format a patch's first bytes announce, if any.
std::optional<PatchFormat> DetectPatchFormat(QByteArrayView patch);
// The format a file name's extension names (.ips or .bps, in any case), if any.
std::optional<PatchFormat> PatchFormatForName(const QString& fileName);
QString PatchFormatName(PatchFormat format);

QByteArray CreatePatch(PatchFormat format, QByteArrayView source, QByteArrayView target);
// Source with the patch applied, in the format its first bytes announce; throws PatchError.
QByteArray ApplyPatch(QByteArrayView source, QByteArrayView patch);

} // namespace corvessa
