// libFuzzer target: the input is a patch. Applied to an image, it either gives a result that
// keeps every rule of its format or fails with a PatchError; a BPS input is also tried with its
// checksums made right, so that its actions are reached. The result, and the input's two
// halves, must come back exactly through patches made of them in both formats.
#include "bps.h"
#include "crc32.h"
#include "ips.h"
#include "patch_error.h"
#include "patch_format.h"
#include "patch_info.h"
#include "patch_limits.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace corvessa;

namespace {

// Results larger than this are checked, but not made into patches again: that would only slow
// each run down.
constexpr qsizetype RoundTripLimit = 1 << 16;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + (i >> 8)) % 251);
    return bytes;
}

void PutLittleEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

void RoundTrip(const QByteArray& source, const QByteArray& target) {
    if (source.size() > RoundTripLimit || target.size() > RoundTripLimit)
        return;
    Check(ApplyIps(source, CreateIps(source, target)) == target, "IPS round trip");
    Check(ApplyBps(source, CreateBps(source, target)) == target, "BPS round trip");
}

// Applies patch to source: a result, or nothing after a PatchError about the patch or source.
std::optional<QByteArray> Apply(const QByteArray& source, const QByteArray& patch) {
    try {
        QByteArray result = ApplyPatch(source, patch);
        Check(result.size() <= MaxImageSize, "result within 16 MiB");
        return result;
    } catch (const PatchError& e) {
        Check(!e.message().isEmpty(), "a message");
        Check(e.fault() != PatchFault::Target, "no target fault in apply");
        return std::nullopt;
    }
}

// The actions as the reader gives them, carried out the plain way.
QByteArray Execute(const QByteArray& source, const QByteArray& patch) {
    BpsReader reader(patch);
    QByteArray target;
    while (const std::optional<BpsAction> action = reader.Next()) {
        Check(action->TargetOffset == target.size(), "actions in order");
        for (qint64 i = 0; i < action->Length; ++i) {
            switch (action->Kind) {
            case BpsActionKind::SourceRead:
            case BpsActionKind::SourceCopy:
                target.append(source.at(action->From + i));
                break;
            case BpsActionKind::TargetRead:
                target.append(action->Data.at(i));
                break;
            case BpsActionKind::TargetCopy:
                target.append(target.at(action->From + i));
                break;
            }
        }
    }
    return target;
}

// A BPS input with its source CRC that of an image of its source size, and its own CRC right;
// then with the target CRC of what its actions make, when they make anything.
void TryResealedBps(QByteArray patch) {
    if (patch.size() < 19)
        return;
    PutLittleEndian(patch, patch.size() - 4, Crc32(patch.first(patch.size() - 4)));
    qint64 sourceSize = 0;
    try {
        sourceSize = BpsReader(patch).Header().SourceSize;
    } catch (const PatchError&) {
        return;
    }
    if (sourceSize > RoundTripLimit)
        return;
    const QByteArray source = Pattern(sourceSize);
    PutLittleEndian(patch, patch.size() - 12, Crc32(source));
    PutLittleEndian(patch, patch.size() - 4, Crc32(patch.first(patch.size() - 4)));
    QByteArray expected;
    try {
        expected = Execute(source, patch);
    } catch (const PatchError&) {
        Check(!Apply(source, patch), "a patch the reader refuses is not applied");
        return;
    }
    PutLittleEndian(patch, patch.size() - 8, Crc32(expected));
    PutLittleEndian(patch, patch.size() - 4, Crc32(patch.first(patch.size() - 4)));
    const std::optional<QByteArray> result = Apply(source, patch);
    Check(result.has_value(), "a sound BPS patch applies");
    Check(*result == expected, "BPS result as its actions say");
    RoundTrip(source, *result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QByteArray image = Pattern(0x400);

    if (const std::optional<QByteArray> result = Apply(image, input)) {
        if (DetectPatchFormat(input) == PatchFormat::Bps)
            Check(Crc32(*result) == BpsReader(input).Header().TargetCrc, "BPS target CRC");
        RoundTrip(image, *result);
    }
    if (DetectPatchFormat(input) == PatchFormat::Bps)
        TryResealedBps(input);

    QString text;
    QTextStream out(&text);
    try {
        PrintPatchInfo(input, out);
    } catch (const PatchError&) {
    }

    RoundTrip(input.first(input.size() / 2), input.sliced(input.size() / 2));
    return 0;
}
