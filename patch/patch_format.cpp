/*
 * Chooses between IPS and BPS and sends creation and application to that format's functions.
 * Application goes by the patch's magic bytes, while PatchFormatForName goes by the file
 * extension.
 */
#include "patch_format.h"

#include "bps.h"
#include "ips.h"
#include "patch_error.h"

namespace corvessa {

std::optional<PatchFormat> DetectPatchFormat(QByteArrayView patch) {
    // The two magics differ from their first byte, so at most one of them can match.
    if (patch.startsWith("PATCH"))
        return PatchFormat::Ips;
    if (patch.startsWith("BPS1"))
        return PatchFormat::Bps;
    return std::nullopt;
}

std::optional<PatchFormat> PatchFormatForName(const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".ips"), Qt::CaseInsensitive))
        return PatchFormat::Ips;
    if (fileName.endsWith(QLatin1String(".bps"), Qt::CaseInsensitive))
        return PatchFormat::Bps;
    return std::nullopt;
}

QString PatchFormatName(PatchFormat format) {
    // Every value other than Ips is named BPS.
    return format == PatchFormat::Ips ? QStringLiteral("IPS") : QStringLiteral("BPS");
}

QByteArray CreatePatch(PatchFormat format, QByteArrayView source, QByteArrayView target) {
    // BPS patches made here carry no metadata.
    return format == PatchFormat::Ips ? CreateIps(source, target) : CreateBps(source, target);
}

QByteArray ApplyPatch(QByteArrayView source, QByteArrayView patch) {
    const std::optional<PatchFormat> format = DetectPatchFormat(patch);
    // An empty or unrecognised patch fails here, before the source is examined.
    if (!format)
        throw PatchError(PatchFault::Patch, QStringLiteral("not an IPS or BPS patch"));
    return *format == PatchFormat::Ips ? ApplyIps(source, patch) : ApplyBps(source, patch);
}

} // namespace corvessa
