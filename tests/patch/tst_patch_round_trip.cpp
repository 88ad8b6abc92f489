/*
 * Round-trip tests for IPS and BPS patches. Each source and target pair is made into a patch with
 * CreatePatch, the patch must be detected as its own format, and ApplyPatch on the source must
 * give back the target byte for byte. The patch is then walked with its format's reader to check
 * each record or action. A second test gives one image a byte past MaxImageSize and expects a
 * PatchError that names the oversized side, both when creating and when applying.
 */
#include "bps.h"
#include "ips.h"
#include "patch_bytes.h"
#include "patch_error.h"
#include "patch_format.h"
#include "patch_limits.h"

#include <QTest>

using namespace corvessa;
using namespace patch_bytes;

Q_DECLARE_METATYPE(corvessa::PatchFormat)

namespace {

// Takes bytes by value and flips every bit of count bytes starting at at, so each changed byte
// differs from the original. The range must lie inside bytes; for example, Inverted(x, 5, 2)
// complements bytes 5 and 6.
QByteArray Inverted(QByteArray bytes, qsizetype at, qsizetype count) {
    for (qsizetype i = at; i < at + count; ++i)
        bytes[i] = char(~bytes[i]);
    return bytes;
}

} // namespace

// A patch made of two images gives back the second, exactly, from the first.
class TestPatchRoundTrip : public QObject {
    Q_OBJECT
  private slots:
    void givesBackTheTarget_data();
    void givesBackTheTarget();
    void tooLargeImages_data();
    void tooLargeImages();
};

void TestPatchRoundTrip::givesBackTheTarget_data() {
    QTest::addColumn<PatchFormat>("format");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    const QByteArray rom = Pattern(0x10000);
    // Reaches 0x2000 bytes past IpsEofOffset, so edits and runs at and around that offset lie
    // inside the image.
    const QByteArray large = Pattern(IpsEofOffset + 0x2000);
    const QByteArray zeros(0x9000, '\0');
    struct Pair {
        const char* Name;
        QByteArray Source;
        QByteArray Target;
    };
    // The cases cover edits at both ends, growing and shrinking to and from empty, changes at and
    // across IpsEofOffset, runs longer than a record, and the largest allowed image. In the "after
    // a byte like it" row the source already holds 0x77 at IpsEofOffset - 1, where the target's
    // 41-byte run of 0x77 begins.
    const Pair pairs[] = {
        {"edit at the start", rom, With(rom, 0, "\xFF")},
        {"edit at the end", rom, With(rom, rom.size() - 1, "\xFF")},
        {"grows", rom, rom + Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}) + QByteArray(300, '\0')},
        {"shrinks", rom, With(rom, 0x100, "x").left(0x9000)},
        {"shrinks to nothing", rom, QByteArray()},
        {"from nothing", QByteArray(), rom},
        {"edit at 0x454F46", large, With(large, IpsEofOffset, "\xFF")},
        {"run from 0x454F46", large, With(large, IpsEofOffset, QByteArray(40, '\x77'))},
        {"run from 0x454F46 after a byte like it", With(large, IpsEofOffset - 1, "\x77"),
         With(large, IpsEofOffset - 1, QByteArray(41, '\x77'))},
        {"65535 changed bytes ending at 0x454F46, and more", large,
         Inverted(large, IpsEofOffset - IpsMaxRecord, IpsMaxRecord + 10)},
        {"a run", rom, With(rom, 0x9000, QByteArray(1000, '\xAA'))},
        {"runs longer than a record", rom, With(rom, 0x100, QByteArray(0xC000, '\0'))},
        {"a run inside changed bytes", rom,
         With(rom, 0x9000, Bytes({1, 2, 3}) + QByteArray(20, '\x33') + Bytes({4, 5}))},
        {"scattered edits", rom,
         [&] {
             QByteArray edited = rom;
             // Each step is 1 + i % 7, which gives gaps of 1 to 7 bytes. From 0x8000 (32768 % 7 =
             // 1) the step is 2, then from 32770 (remainder 3) it is 4, then from 32774 (remainder
             // 0) it is 1.
             for (qsizetype i = 0x8000; i < 0x9000; i += 1 + i % 7)
                 edited = Inverted(edited, i, 1);
             return edited;
         }()},
        {"no change", rom, rom},
        {"zeros grown by zeros", zeros, zeros + QByteArray(0x100, '\0')},
        {"16 MiB, last byte", QByteArray(MaxImageSize, '\0'),
         With(QByteArray(MaxImageSize, '\0'), MaxImageSize - 1, "\x01")},
    };
    // Every pair runs once for each format, with the row named by PatchFormatName and the pair's
    // name.
    for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
        for (const Pair& pair : pairs) {
            QTest::addRow("%s, %s", qPrintable(PatchFormatName(format)), pair.Name)
                << format << pair.Source << pair.Target;
        }
    }
}

void TestPatchRoundTrip::givesBackTheTarget() {
    QFETCH(PatchFormat, format);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    const QByteArray patch = CreatePatch(format, source, target);
    QCOMPARE(DetectPatchFormat(patch), format);
    const QByteArray result = ApplyPatch(source, patch);
    // The sizes are compared first, so a length mismatch is reported as two numbers before the
    // whole-array comparison.
    QCOMPARE(result.size(), target.size());
    QVERIFY(result == target);
    if (format == PatchFormat::Ips) {
        IpsReader reader(patch);
        // Reads records until Next gives an empty optional. No record may start at IpsEofOffset or
        // hold more than IpsMaxRecord bytes.
        while (const std::optional<IpsRecord> record = reader.Next()) {
            QVERIFY(record->Offset != IpsEofOffset);
            QVERIFY(record->Length <= IpsMaxRecord);
        }
    } else {
        // Every action writes what the target holds there, copies too.
        BpsReader reader(patch);
        while (const std::optional<BpsAction> action = reader.Next()) {
            // An action's TargetOffset and Length select the target bytes it produces.
            const QByteArrayView wrote =
                QByteArrayView(target).sliced(action->TargetOffset, action->Length);
            switch (action->Kind) {
            case BpsActionKind::SourceRead:
            case BpsActionKind::SourceCopy:
                QVERIFY(wrote == QByteArrayView(source).sliced(action->From, action->Length));
                break;
            case BpsActionKind::TargetRead:
                QVERIFY(wrote == action->Data);
                break;
            case BpsActionKind::TargetCopy:
                // Compared one byte at a time, so QCOMPARE reports the first position that
                // differs.
                for (qint64 i = 0; i < action->Length; ++i)
                    QCOMPARE(wrote[i], target[action->From + i]);
                break;
            }
        }
    }
}

void TestPatchRoundTrip::tooLargeImages_data() {
    QTest::addColumn<PatchFormat>("format");
    QTest::addColumn<qsizetype>("sourceSize");
    QTest::addColumn<qsizetype>("targetSize");
    QTest::addColumn<PatchFault>("fault");
    for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
        const char* name = format == PatchFormat::Ips ? "IPS" : "BPS";
        // One side is MaxImageSize + 1 bytes and the other only 16, so the expected fault names
        // the side that is too large.
        QTest::addRow("%s, source", name)
            << format << qsizetype(MaxImageSize + 1) << qsizetype(16) << PatchFault::Source;
        QTest::addRow("%s, target", name)
            << format << qsizetype(16) << qsizetype(MaxImageSize + 1) << PatchFault::Target;
    }
}

void TestPatchRoundTrip::tooLargeImages() {
    QFETCH(PatchFormat, format);
    QFETCH(qsizetype, sourceSize);
    QFETCH(qsizetype, targetSize);
    QFETCH(PatchFault, fault);
    const QByteArray source(sourceSize, '\0');
    const QByteArray target(targetSize, '\x01');
    try {
        CreatePatch(format, source, target);
        QFAIL("a patch was made");
    } catch (const PatchError& e) {
        QCOMPARE(e.fault(), fault);
        // 16 MiB is 16 × 1048576 = 16777216. Both rows use MaxImageSize + 1, so every message
        // quotes 16777217.
        QCOMPARE(e.message(),
                 QStringLiteral("16777217 bytes, more than the 16777216 bytes (16 MiB) "
                                "a patch can be made from or applied to"));
    }
    // Applying to a source that large fails too.
    if (sourceSize > MaxImageSize) {
        // Made from 16-byte images, so only the oversized source can fail when the patch is
        // applied.
        const QByteArray patch = CreatePatch(format, QByteArray(16, '\0'), QByteArray(16, '\1'));
        try {
            ApplyPatch(source, patch);
            QFAIL("the patch was applied");
        } catch (const PatchError& e) {
            QCOMPARE(e.fault(), PatchFault::Source);
        }
    }
}

QTEST_APPLESS_MAIN(TestPatchRoundTrip)
#include "tst_patch_round_trip.moc"
