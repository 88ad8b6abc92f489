/*
 * Checks the BPS encoder and decoder byte for byte against patches built by hand. Each row spells
 * a patch body as its action bytes after a Head, and Sealed adds the checksums from the CRCs it is
 * given, so a row fixes exactly what CreateBps must write or what ApplyBps must give back. The
 * refusal rows fix both the PatchFault and the whole message, and checksInOrder fixes which check
 * is reported when several fail.
 */
#include "bps.h"
#include "crc32.h"
#include "patch_bytes.h"
#include "patch_error.h"

#include <QTest>

using namespace corvessa;
using namespace patch_bytes;

// PatchFault is a column type in checksInOrder_data, and a QTest column needs a declared metatype.
Q_DECLARE_METATYPE(corvessa::PatchFault)

namespace {

// Eight bytes, so every Head below can give its size in one byte; badPatchesMakeNothing applies
// each of its patches to it.
const QByteArray Source("ABCDEFGH");

// "BPS1" and the three sizes as one-byte numbers.
QByteArray Head(int sourceSize, int targetSize, int metadataSize = 0) {
    // A number below 128 is one byte with its high bit set, so each size here must stay under 128:
    // Head(8, 8) is "BPS1" then 0x88 0x88 0x80.
    return QByteArray("BPS1") + Bytes({0x80 | sourceSize, 0x80 | targetSize, 0x80 | metadataSize});
}

// Sealed with Source's CRC, so the source check passes, and with a target CRC of 0; each refusal
// expected from these patches therefore comes from the body itself.
QByteArray ForSource(const QByteArray& body) {
    return Sealed(body, Crc32(Source), 0);
}

} // namespace

// BPS byte for byte: what create writes, what apply reads, its checks and what it refuses.
class TestBps : public QObject {
    Q_OBJECT
  private slots:
    void crc32IsZlibs();
    void createWrites_data();
    void createWrites();
    void applyReads_data();
    void applyReads();
    void checksInOrder_data();
    void checksInOrder();
    void everyFlippedByteIsRefused();
    void badPatchesMakeNothing_data();
    void badPatchesMakeNothing();
};

// 0xCBF43926 is the well-known CRC-32 check value for "123456789", and no bytes must give 0.
void TestBps::crc32IsZlibs() {
    QCOMPARE(Crc32("123456789"), 0xCBF43926u);
    QCOMPARE(Crc32(""), 0u);
}

// Each action byte is ((length - 1) << 2 | kind), kind 0 SourceRead, 1 TargetRead, 2 SourceCopy, 3
// TargetCopy; a copy's offset follows as (distance << 1 | sign), counted from where the last copy
// of that kind ended.
void TestBps::createWrites_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    const QByteArray long200 = Pattern(200);
    // 200 is 0x48 0x80; a SourceRead of 200, (199 << 2), is 0x1C 0x85.
    QTest::newRow("no change, two-byte numbers")
        << long200 << long200
        << QByteArray("BPS1") + Bytes({0x48, 0x80, 0x48, 0x80, 0x80, 0x1C, 0x85});
    // 0x84 reads AB from the source, 0x81 writes the one byte "x", and 0x90, (4 << 2), reads the
    // five bytes DEFGH.
    QTest::newRow("a byte") << Source << QByteArray("ABxDEFGH")
                            << Head(8, 8) + Bytes({0x84, 0x81}) + "x" + Bytes({0x90});
    // 0x8D is a TargetRead of 4 that takes the equal B and C along, then 0x8C reads EFGH; split
    // around B and C the actions would also take 5 bytes, and the encoder keeps the one
    // TargetRead.
    QTest::newRow("short gaps go into the TargetRead")
        << Source << QByteArray("xBCyEFGH") << Head(8, 8) + Bytes({0x8D}) + "xBCy" + Bytes({0x8C});
    // Split, 0x81 "x" 0x88 0x81 "y" is 5 bytes against 6 for one TargetRead of "xBCDy", so the
    // three equal bytes become a SourceRead.
    QTest::newRow("a gap of 3 is read from the source")
        << Source << QByteArray("xBCDyFGH")
        << Head(8, 8) + Bytes({0x81}) + "x" + Bytes({0x88, 0x81}) + "y" + Bytes({0x88});
    // Even the single H after the change is a SourceRead, 0x80, rather than part of the
    // TargetRead.
    QTest::newRow("equal bytes at the end are read from the source")
        << Source << QByteArray("ABCDEFxH")
        << Head(8, 8) + Bytes({0x94, 0x81}) + "x" + Bytes({0x80});
    // Past the source's end there is nothing to read, so the new CD is a TargetRead of 2, 0x85.
    QTest::newRow("grows") << QByteArray("AB") << QByteArray("ABCD")
                           << Head(2, 4) + Bytes({0x84, 0x85}) + "CD";
    QTest::newRow("shrinks") << QByteArray("ABCD") << QByteArray("AB")
                             << Head(4, 2) + Bytes({0x84});
    // A target of 0 bytes takes no action at all, only the header and the checksums.
    QTest::newRow("to nothing") << QByteArray("AB") << QByteArray() << Head(2, 0);
    // A TargetCopy of 20 (19 << 2 | 3) from the H at 7 (7 << 1).
    QTest::newRow("a run is a TargetCopy of the byte before")
        << Source << Source + QByteArray(20, 'H') << Head(8, 28) + Bytes({0x9C, 0xCF, 0x8E});
    // A SourceCopy of 10 (9 << 2 | 2) from 2 (2 << 1).
    const QByteArray letters("ABCDEFGHIJKLMNOP");
    QTest::newRow("bytes found elsewhere in the source are a SourceCopy")
        << letters << letters + letters.mid(2, 10) << Head(16, 26) + Bytes({0xBC, 0xA6, 0x84});
    // The copy would cost 2 bytes for the 2 it writes, and split the TargetRead in three.
    QTest::newRow("a short run stays in the TargetRead")
        << Source << QByteArray("xyyyEFGH") << Head(8, 8) + Bytes({0x8D}) + "xyyy" + Bytes({0x8C});
}

void TestBps::createWrites() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    const QByteArray expected = Sealed(body, Crc32(source), Crc32(target));
    // Compared as spaced hex, so a failing row shows where the bytes part.
    QCOMPARE(CreateBps(source, target).toHex(' '), expected.toHex(' '));
}

void TestBps::applyReads_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("target");
    // SourceRead 2; SourceCopy 3 from +5; TargetRead "xy"; TargetCopy 4 from +5, over bytes it
    // writes itself; SourceCopy 2 from -8; TargetCopy 2 from -9.
    QTest::newRow("all four actions") << Source
                                      << Head(8, 15) + Bytes({0x84, 0x8A, 0x8A, 0x85}) + "xy" +
                                             Bytes({0x8F, 0x8A, 0x86, 0x91, 0x87, 0x93})
                                      << QByteArray("ABFGHxyxyxyABAB");
    // The 0x83 gives three bytes of metadata, "abc", which are passed over before the SourceRead
    // of 2.
    QTest::newRow("metadata is passed over")
        << QByteArray("AB") << Head(2, 2, 3) + "abc" + Bytes({0x84}) << QByteArray("AB");
    // A SourceCopy of 4 from +130, which is 0x04 0x81 (260 with its sign bit).
    const QByteArray long200 = Pattern(200);
    QTest::newRow("two-byte numbers")
        << long200 << QByteArray("BPS1") + Bytes({0x48, 0x80, 0x84, 0x80, 0x8E, 0x04, 0x81})
        << long200.mid(130, 4);
    // With no source, 0x81 writes "z" and 0x93, a TargetCopy of 5 from +0, reads each byte just
    // after it is written, repeating z five times.
    QTest::newRow("a TargetCopy as a run")
        << QByteArray() << Head(0, 6) + Bytes({0x81}) + "z" + Bytes({0x93, 0x80})
        << QByteArray("zzzzzz");
    // Both sizes 0 and no actions: the result is empty, not a refusal.
    QTest::newRow("nothing from nothing") << QByteArray() << Head(0, 0) << QByteArray();
}

void TestBps::applyReads() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, target);
    // Sealed with the CRCs of the row's own source and target, so both checks pass and only the
    // actions decide the result.
    QCOMPARE(ApplyBps(source, Sealed(body, Crc32(source), Crc32(target))), target);
}

// Rows where more than one check fails fix which one ApplyBps reports: the patch's own CRC first,
// then the source, then the result.
void TestBps::checksInOrder_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<PatchFault>("fault");
    QTest::addColumn<QString>("message");
    const QByteArray target("ABxDEFGH");
    const QByteArray good = CreateBps(Source, target);
    QByteArray flipped = good;
    // Byte 8 is an action byte, past "BPS1" and the three sizes, so the header still reads as BPS.
    flipped[8] = char(flipped[8] ^ 1);
    const QByteArray body = Head(8, 8) + Bytes({0x84, 0x81}) + "x" + Bytes({0x90});
    // The right body and source CRC, with the result CRC one bit off: with the right source only
    // the last check can refuse it.
    const QByteArray wrongTarget = Sealed(body, Crc32(Source), Crc32(target) ^ 1);
    // %1 takes Source's CRC here; each row's two further arg calls fill %2 with the image's size
    // and %3 with its CRC.
    const QString wrongBase = QStringLiteral("wrong base image: the patch is for 8 bytes with "
                                             "CRC32 %1, this image has %2 bytes with CRC32 %3")
                                  .arg(Crc32Text(Crc32(Source)));
    QTest::newRow("another byte") << QByteArray("ABCDEFGX") << good << PatchFault::Source
                                  << wrongBase.arg(8).arg(Crc32Text(Crc32("ABCDEFGX")));
    QTest::newRow("another size") << QByteArray("ABCDEFGHI") << good << PatchFault::Source
                                  << wrongBase.arg(9).arg(Crc32Text(Crc32("ABCDEFGHI")));
    // This image is also the wrong base, yet the message is about the patch's CRC, taken over all
    // but the patch's last 4 bytes.
    QTest::newRow("the patch's own CRC comes first")
        << QByteArray("ABCDEFGX") << flipped << PatchFault::Patch
        << QStringLiteral("damaged patch: its CRC32 says %1, its bytes give %2")
               .arg(Crc32Text(Crc32(good.first(good.size() - 4))),
                    Crc32Text(Crc32(flipped.first(flipped.size() - 4))));
    // The wrong source is reported before the wrong result CRC that this patch also carries.
    QTest::newRow("then the source") << QByteArray("ABCDEFGX") << wrongTarget << PatchFault::Source
                                     << wrongBase.arg(8).arg(Crc32Text(Crc32("ABCDEFGX")));
    // With the right source the actions run, and only the result's CRC, compared last, differs.
    QTest::newRow("then the target")
        << Source << wrongTarget << PatchFault::Patch
        << QStringLiteral("damaged patch: the result's CRC32 is %1, the patch expects %2")
               .arg(Crc32Text(Crc32(target)), Crc32Text(Crc32(target) ^ 1));
}

void TestBps::checksInOrder() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, patch);
    QFETCH(PatchFault, fault);
    QFETCH(QString, message);
    try {
        ApplyBps(source, patch);
        QFAIL("the patch was applied");
    } catch (const PatchError& e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.fault(), fault);
    }
}

// Flips each byte of a valid patch, metadata and checksums included, with three masks; every flip
// must be refused as a Patch fault by the patch's CRC, and within the first four bytes "not a BPS
// patch" is also accepted.
void TestBps::everyFlippedByteIsRefused() {
    const QByteArray target = With(Pattern(300), 150, "changed");
    // A source of 300 bytes needs two-byte numbers, so flips also land inside multi-byte sizes.
    const QByteArray good = CreateBps(Pattern(300), target, "meta");
    QCOMPARE(ApplyBps(Pattern(300), good), target);
    for (qsizetype i = 0; i < good.size(); ++i) {
        for (const quint8 mask : {0x01, 0x80, 0xFF}) {
            QByteArray bad = good;
            bad[i] = char(bad[i] ^ mask);
            try {
                ApplyBps(Pattern(300), bad);
                QFAIL(qPrintable(QStringLiteral("byte %1 ^ %2 was applied").arg(i).arg(mask)));
            } catch (const PatchError& e) {
                QCOMPARE(e.fault(), PatchFault::Patch);
                QVERIFY2(e.message().startsWith("damaged patch: its CRC32 says") ||
                             (i < 4 && e.message() == "not a BPS patch"),
                         qPrintable(e.message()));
            }
        }
    }
}

void TestBps::badPatchesMakeNothing_data() {
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("message");
    const QByteArray big = Number(16 * 1024 * 1024 + 1);
    // Only 7 bytes, fewer than the too-short check allows, yet the message is about the header: it
    // is checked first.
    QTest::newRow("no header") << QByteArray("BPS2") + Head(8, 8).mid(4) << "not a BPS patch";
    // The message counts 18: the six bytes here plus what Sealed appends, with no action at all.
    QTest::newRow("too short") << ForSource("BPS1" + Bytes({0x88, 0x88}))
                               << "damaged patch: 18 bytes are too few for a BPS patch";
    // 0x08 has no high bit, so none of the three ends a number and the source size runs on to byte
    // 7, where the body ends.
    QTest::newRow("a number into the checksums")
        << ForSource("BPS1" + Bytes({0x08, 0x08, 0x08}))
        << "damaged patch: it ends inside a number, at byte 7";
    // Ten bytes of 0x7F never end a number; the overflow is reported at byte 12, before all ten
    // are read.
    QTest::newRow("a number past 64 bits")
        << ForSource("BPS1" + QByteArray(10, '\x7F') + Bytes({0x80, 0x80, 0x80}))
        << "damaged patch: a number overflows, at byte 12";
    // Number(16 MiB + 1) is one byte over the largest source accepted; the next row refuses it as
    // a target size.
    QTest::newRow("a source past 16 MiB")
        << ForSource("BPS1" + big + Bytes({0x80, 0x80}))
        << "damaged patch: it is for a source of 16777217 bytes, more than 16 MiB";
    QTest::newRow("a target past 16 MiB")
        << ForSource("BPS1" + Bytes({0x88}) + big + Bytes({0x80}))
        << "damaged patch: it makes a target of 16777217 bytes, more than 16 MiB";
    QTest::newRow("metadata past the end")
        << ForSource(Head(8, 8, 5) + "ab")
        << "damaged patch: its metadata of 5 bytes runs past its end";
    // 0xA0 is a SourceRead of 9 (8 << 2): the target holds 9 but Source only 8; "byte 7" is the
    // action's place in the patch.
    QTest::newRow("SourceRead past the source")
        << ForSource(Head(8, 9) + Bytes({0xA0}))
        << "damaged patch: the SourceRead at byte 7 reaches outside the source";
    // 0xA4, a SourceRead of 10, is past both sizes of 8, and the target bound is the one reported.
    QTest::newRow("an action past the target")
        << ForSource(Head(8, 8) + Bytes({0xA4}))
        << "damaged patch: the SourceRead at byte 7 reaches outside the target";
    // 0x82 is a SourceCopy of 1 and 0x83 an offset of -1, moving from source position 0 to -1.
    QTest::newRow("SourceCopy before the source")
        << ForSource(Head(8, 1) + Bytes({0x82, 0x83}))
        << "damaged patch: the SourceCopy at byte 7 reaches outside the source";
    // 0x86 copies 2 bytes from +7 (0x8E), bytes 7 and 8 of an 8-byte source.
    QTest::newRow("SourceCopy past the source")
        << ForSource(Head(8, 2) + Bytes({0x86, 0x8E}))
        << "damaged patch: the SourceCopy at byte 7 reaches outside the source";
    // 0x83 is a TargetCopy of 1 from +0 while nothing has been written.
    QTest::newRow("TargetCopy of nothing written")
        << ForSource(Head(8, 1) + Bytes({0x83, 0x80}))
        << "damaged patch: the TargetCopy at byte 7 reaches outside the target";
    // After "x" only byte 0 exists; +1 (0x82) points at byte 1, the one being written, so a
    // TargetCopy must start before the byte it writes.
    QTest::newRow("TargetCopy ahead of what is written")
        << ForSource(Head(8, 2) + Bytes({0x81}) + "x" + Bytes({0x83, 0x82}))
        << "damaged patch: the TargetCopy at byte 9 reaches outside the target";
    // The offset 0x83 here is -1, before the target's start.
    QTest::newRow("TargetCopy before the target")
        << ForSource(Head(8, 2) + Bytes({0x81}) + "x" + Bytes({0x83, 0x83}))
        << "damaged patch: the TargetCopy at byte 9 reaches outside the target";
    // The TargetRead of 4 has only "ab" before the checksums and may not read into them.
    QTest::newRow("TargetRead past the patch")
        << ForSource(Head(8, 4) + Bytes({0x8D}) + "ab")
        << "damaged patch: the TargetRead at byte 7 runs past the end of the patch";
    // One SourceRead of 2 leaves 6 of the 8 target bytes unwritten.
    QTest::newRow("actions end early")
        << ForSource(Head(8, 8) + Bytes({0x84}))
        << "damaged patch: its actions end after 2 of the target's 8 bytes";
    // The first SourceRead of 2 fills the target; the second finds no room left.
    QTest::newRow("actions go on") << ForSource(Head(8, 2) + Bytes({0x84, 0x84}))
                                   << "damaged patch: its actions go on past the end of the target";
}

void TestBps::badPatchesMakeNothing() {
    QFETCH(QByteArray, patch);
    QFETCH(QString, message);
    try {
        ApplyBps(Source, patch);
        QFAIL("the patch was applied");
    } catch (const PatchError& e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.fault(), PatchFault::Patch);
    }
}

QTEST_APPLESS_MAIN(TestBps)
#include "tst_bps.moc"
