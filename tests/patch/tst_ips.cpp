/*
 * Checks IPS creation and application byte by byte. Patches are written out as "PATCH", then
 * records of a 3-byte offset and a 2-byte size followed by that many bytes, or a size of 0
 * followed by a 2-byte run length and the run's byte, then "EOF" and an optional 3-byte length the
 * result is cut to. createWrites fixes which records the encoder picks by what each costs,
 * applyReads what ApplyIps builds from them, and badPatchesMakeNothing the message and fault of
 * each refusal against a 10-byte source.
 */
#include "ips.h"
#include "patch_bytes.h"
#include "patch_error.h"
#include "patch_limits.h"

#include <QTest>

using namespace corvessa;
using namespace patch_bytes;

// IPS byte for byte: what create writes, what apply reads, and what it refuses.
class TestIps : public QObject {
    Q_OBJECT
  private slots:
    void createWrites_data();
    void createWrites();
    void applyReads_data();
    void applyReads();
    void badPatchesMakeNothing_data();
    void badPatchesMakeNothing();
};

void TestIps::createWrites_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("patch");
    const QByteArray zeros(0x20, '\0');
    // eofZone reaches 0x40 bytes past IpsEofOffset, so records around it stay inside the source.
    const QByteArray eofZone(IpsEofOffset + 0x40, '\0');
    QTest::newRow("no change") << zeros << zeros << QByteArray("PATCHEOF");
    // One record: offset 00 00 11, size 00 02, then "ab".
    QTest::newRow("bytes") << zeros << With(zeros, 0x11, "ab")
                           << QByteArray("PATCH") + Bytes({0, 0, 0x11, 0, 2}) + "abEOF";
    // Plain, 3 + 2 + 3 bytes costs the same 8 as a run record, 3 + 2 + 2 + 1, and the tie stays
    // plain; at four like bytes the run's 8 beats 9.
    QTest::newRow("3 like bytes stay plain")
        << zeros << With(zeros, 0x10, "\xAA\xAA\xAA")
        << QByteArray("PATCH") + Bytes({0, 0, 0x10, 0, 3, 0xAA, 0xAA, 0xAA}) + "EOF";
    QTest::newRow("4 like bytes are a run")
        << zeros << With(zeros, 0x10, "\xAA\xAA\xAA\xAA")
        << QByteArray("PATCH") + Bytes({0, 0, 0x10, 0, 0, 0, 4, 0xAA}) + "EOF";
    // Split as "x", a run of 14 and "y", the records take 6 + 8 + 6 = 20 bytes against 5 + 16 = 21
    // for one plain record.
    QTest::newRow("a run between bytes only when it is longer than two headers")
        << zeros << With(zeros, 0x08, "x" + QByteArray(14, '\x33') + "y")
        << QByteArray("PATCH") + Bytes({0, 0, 0x08, 0, 1}) + "x" +
               Bytes({0, 0, 0x09, 0, 0, 0, 14, 0x33}) + Bytes({0, 0, 0x17, 0, 1}) + "yEOF";
    // With 13 like bytes both ways take 20, and the one plain record of 15 is kept.
    QTest::newRow("13 like bytes between others stay plain")
        << zeros << With(zeros, 0x08, "x" + QByteArray(13, '\x33') + "y")
        << QByteArray("PATCH") + Bytes({0, 0, 0x08, 0, 15}) + "x" + QByteArray(13, '\x33') + "yEOF";
    // One record over the gap is 5 + 6 = 11 bytes against 6 + 6 = 12 for two, so the four
    // unchanged zeros are written again.
    QTest::newRow("gaps shorter than a header are written over")
        << zeros << With(With(zeros, 0x04, "a"), 0x09, "b")
        << QByteArray("PATCH") + Bytes({0, 0, 0x04, 0, 6}) + "a" + QByteArray(4, '\0') + "bEOF";
    // A gap of 5 makes one record 5 + 7 = 12 bytes, the same as two, and the encoder writes two.
    QTest::newRow("a gap of a header is not") << zeros << With(With(zeros, 0x04, "a"), 0x0A, "b")
                                              << QByteArray("PATCH") + Bytes({0, 0, 0x04, 0, 1}) +
                                                     "a" + Bytes({0, 0, 0x0A, 0, 1}) + "bEOF";
    // The new bytes are zeros, yet they get a record: a cut may only shorten, so nothing else
    // would make the result 4 bytes long.
    QTest::newRow("grown: every new byte is written")
        << Bytes({1, 2}) << Bytes({1, 2, 0, 0})
        << QByteArray("PATCH") + Bytes({0, 0, 2, 0, 2, 0, 0}) + "EOF";
    // A shorter target needs no record, only the 3-byte length 0x11 after "EOF" to cut the result.
    QTest::newRow("shrunk: cut after EOF")
        << zeros << zeros.left(0x11) << QByteArray("PATCHEOF") + Bytes({0, 0, 0x11});
    QTest::newRow("shrunk to nothing")
        << zeros << QByteArray() << QByteArray("PATCHEOF") + Bytes({0, 0, 0});
    // No record starts at IpsEofOffset: this one starts at 0x454F45 and carries the unchanged zero
    // there along with "z".
    QTest::newRow("a record at 0x454F46 starts a byte earlier")
        << eofZone << With(eofZone, IpsEofOffset, "z")
        << QByteArray("PATCH") + Bytes({0x45, 0x4F, 0x45, 0, 2, 0}) + "zEOF";
    // The first z goes into that plain record, and the run of the other 19 starts at 0x454F47.
    QTest::newRow("a run at 0x454F46 after another byte")
        << eofZone << With(eofZone, IpsEofOffset, QByteArray(20, 'z'))
        << QByteArray("PATCH") + Bytes({0x45, 0x4F, 0x45, 0, 2, 0}) + "z" +
               Bytes({0x45, 0x4F, 0x47, 0, 0, 0, 19}) + "zEOF";
    // When the byte before is already a z, the run starts there instead, 21 long, covering it
    // unchanged.
    QTest::newRow("a run at 0x454F46 after a byte like it")
        << With(eofZone, IpsEofOffset - 1, "z")
        << With(eofZone, IpsEofOffset - 1, QByteArray(21, 'z'))
        << QByteArray("PATCH") + Bytes({0x45, 0x4F, 0x45, 0, 0, 0, 21}) + "zEOF";
    // 70000 exceeds the 0xFFFF a run length holds, so a second run starts at 0x10 + 0xFFFF =
    // 0x1000F with the remaining 4465 (0x1171).
    QTest::newRow("a run longer than a record")
        << QByteArray(0x20000, '\0')
        << With(QByteArray(0x20000, '\0'), 0x10, QByteArray(70000, 'q'))
        << QByteArray("PATCH") + Bytes({0, 0, 0x10, 0, 0, 0xFF, 0xFF}) + "q" +
               Bytes({0x01, 0x00, 0x0F, 0, 0, 0x11, 0x71}) + "qEOF";
}

void TestIps::createWrites() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, patch);
    const QByteArray made = CreateIps(source, target);
    // Spaced hex, so a failing row shows where the bytes part.
    QCOMPARE(made.toHex(' '), patch.toHex(' '));
}

void TestIps::applyReads_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QByteArray>("result");
    const QByteArray source("0123456789");
    QTest::newRow("no record") << source << QByteArray("PATCHEOF") << source;
    QTest::newRow("bytes") << source << QByteArray("PATCH") + Bytes({0, 0, 2, 0, 3}) + "abcEOF"
                           << QByteArray("01abc56789");
    QTest::newRow("a run") << source << QByteArray("PATCH") + Bytes({0, 0, 1, 0, 0, 0, 4}) + "rEOF"
                           << QByteArray("0rrrr56789");
    // A run of ten "-" over the whole source, then "+" at 3: records apply in order, the later
    // over the earlier.
    QTest::newRow("later records win") << source
                                       << QByteArray("PATCH") + Bytes({0, 0, 0, 0, 0, 0, 10}) +
                                              "-" + Bytes({0, 0, 3, 0, 1}) + "+EOF"
                                       << QByteArray("---+------");
    // Writing at 12 past a 10-byte source grows it, filling bytes 10 and 11 with zeros.
    QTest::newRow("past the end: zeros in between")
        << source << QByteArray("PATCH") + Bytes({0, 0, 12, 0, 2}) + "xyEOF"
        << QByteArray("0123456789") + Bytes({0, 0}) + "xy";
    QTest::newRow("a run past the end")
        << source << QByteArray("PATCH") + Bytes({0, 0, 9, 0, 0, 0, 3}) + "rEOF"
        << QByteArray("012345678rrr");
    QTest::newRow("cut") << source << QByteArray("PATCHEOF") + Bytes({0, 0, 4})
                         << QByteArray("0123");
    // The cut comes after the records: "x" at 2 is kept and the result ends at 3.
    QTest::newRow("cut after a record")
        << source << QByteArray("PATCH") + Bytes({0, 0, 2, 0, 1}) + "xEOF" + Bytes({0, 0, 3})
        << QByteArray("01x");
    // A cut to the current length is accepted and changes nothing; one byte more is refused in
    // badPatchesMakeNothing.
    QTest::newRow("cut to its own length")
        << source << QByteArray("PATCHEOF") + Bytes({0, 0, 10}) << source;
    // A one-byte record at 0xFFFFFF may end exactly at 16 MiB; records reaching one byte further
    // are refused below.
    QTest::newRow("a record ending at 16 MiB")
        << QByteArray() << QByteArray("PATCH") + Bytes({0xFF, 0xFF, 0xFF, 0, 1}) + "!EOF"
        << With(QByteArray(MaxImageSize, '\0'), MaxImageSize - 1, "!");
    // Applying accepts a record at 0x454F45 that runs over IpsEofOffset.
    QTest::newRow("a record at 0x454F45 over 0x454F46")
        << QByteArray() << QByteArray("PATCH") + Bytes({0x45, 0x4F, 0x45, 0, 2}) + "abEOF"
        << With(QByteArray(IpsEofOffset + 1, '\0'), IpsEofOffset - 1, "ab");
}

void TestIps::applyReads() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, patch);
    QFETCH(QByteArray, result);
    const QByteArray got = ApplyIps(source, patch);
    // QCOMPARE prints both lengths if they differ; the contents, 16 MiB in one row, go through
    // QVERIFY, which prints no bytes.
    QCOMPARE(got.size(), result.size());
    QVERIFY(got == result);
}

void TestIps::badPatchesMakeNothing_data() {
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("message");
    const QByteArray header("PATCH");
    QTest::newRow("empty") << QByteArray() << "not an IPS patch";
    QTest::newRow("another header") << QByteArray("PATCX") + "EOF"
                                    << "not an IPS patch";
    // "PATCH" alone: "EOF" is missing where the next record would start.
    QTest::newRow("no EOF") << header << "damaged patch: it ends without \"EOF\"";
    QTest::newRow("no EOF after a record") << header + Bytes({0, 0, 1, 0, 1}) + "x"
                                           << "damaged patch: it ends without \"EOF\"";
    QTest::newRow("EOF cut short") << header + "EO"
                                   << "damaged patch: it ends without \"EOF\"";
    // "byte 5" is the record's start, just after "PATCH"; its five-byte header has only four.
    QTest::newRow("header cut short")
        << header + Bytes({0, 0, 1, 0})
        << "damaged patch: the record at byte 5 of the patch is cut short";
    QTest::newRow("bytes cut short")
        << header + Bytes({0, 0, 1, 0, 4}) + "abc"
        << "damaged patch: the record at byte 5 of the patch is cut short";
    QTest::newRow("run cut short")
        << header + Bytes({0, 0, 1, 0, 0, 0, 4})
        << "damaged patch: the record at byte 5 of the patch is cut short";
    // Size 0 makes a run, and a run of length 0, here at $1000, is refused.
    QTest::newRow("run of length 0") << header + Bytes({0, 0x10, 0, 0, 0, 0, 0}) + "rEOF"
                                     << "damaged patch: the run at $1000 has length 0";
    // 0xFFFFFF + 2 ends at 0x1000001, one byte past where a record may end.
    QTest::newRow("record past 16 MiB")
        << header + Bytes({0xFF, 0xFF, 0xFF, 0, 2}) + "abEOF"
        << "damaged patch: the record at $FFFFFF of 2 bytes reaches past 16 MiB";
    // 0xFF0002 + 0xFFFF also ends at 0x1000001.
    QTest::newRow("run past 16 MiB")
        << header + Bytes({0xFF, 0x00, 0x02, 0, 0, 0xFF, 0xFF}) + "rEOF"
        << "damaged patch: the record at $FF0002 of 65535 bytes reaches past 16 MiB";
    // After "EOF" only a 3-byte cut may follow; one byte or four is refused with its count.
    QTest::newRow("a byte after EOF") << header + "EOF" + "x"
                                      << "damaged patch: it goes on for 1 byte after \"EOF\"";
    QTest::newRow("4 bytes after EOF") << header + "EOF" + "abcd"
                                       << "damaged patch: it goes on for 4 bytes after \"EOF\"";
    // The source has 10 bytes and a cut may only shorten it, so 11 is refused.
    QTest::newRow("cut past the end")
        << header + "EOF" + Bytes({0, 0, 11})
        << "damaged patch: it cuts the result to 11 bytes, past its end at 10";
}

void TestIps::badPatchesMakeNothing() {
    QFETCH(QByteArray, patch);
    QFETCH(QString, message);
    try {
        ApplyIps("0123456789", patch);
        QFAIL("the patch was applied");
    } catch (const PatchError& e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.fault(), PatchFault::Patch);
    }
}

QTEST_APPLESS_MAIN(TestIps)
#include "tst_ips.moc"
