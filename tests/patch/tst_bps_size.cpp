#include "bps.h"
#include "patch_bytes.h"

#include <QTest>

using namespace corvessa;
using namespace patch_bytes;

namespace {

constexpr qsizetype MiB = 1024 * 1024;

// A species byte changed in every slot of 255 ten-slot tables, as a randomized image has them.
QByteArray Scattered(QByteArray image) {
    quint32 draw = 1;
    for (qsizetype table = 0xD100; table < 0xD100 + 255 * 42; table += 21) {
        for (int slot = 0; slot < 10; ++slot) {
            draw = draw * 1103515245u + 12345u;
            image[table + 2 + 2 * slot] = char(draw >> 24);
        }
    }
    return image;
}

} // namespace

// What the BPS encoder's copies buy: each case's patch applies, and is no larger than the one of
// SourceReads and TargetReads alone that the encoder made before it used copies.
class TestBpsSize : public QObject {
    Q_OBJECT
  private slots:
    void noLargerThanReadsAlone_data();
    void noLargerThanReadsAlone();
};

void TestBpsSize::noLargerThanReadsAlone_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<qsizetype>("readsAlone"); // the size of the patch of reads alone
    QTest::addColumn<qsizetype>("most");       // what the copies must bring it to
    const QByteArray rom = Pattern(MiB);
    QTest::newRow("one slot") << rom << With(rom, 0xD0DF, Bytes({0x1E, 0x04, 0x54}))
                              << qsizetype(34) << qsizetype(34);
    QTest::newRow("shrinks") << rom << With(rom, 0x100, "x").left(0x9000) << qsizetype(30)
                             << qsizetype(30);
    QTest::newRow("scattered edits")
        << rom << Scattered(rom) << qsizetype(10736) << qsizetype(10736);
    QTest::newRow("grows by 1 MiB of zeros")
        << rom << rom + QByteArray(MiB, '\0') << qsizetype(1048607) << qsizetype(1024);
    QTest::newRow("grows by a copy of itself")
        << rom << rom + rom << qsizetype(1048607) << qsizetype(1024);
    QTest::newRow("zeros grow by zeros") << QByteArray(MiB, '\0') << QByteArray(2 * MiB, '\0')
                                         << qsizetype(1048607) << qsizetype(1024);
    QTest::newRow("a stretch moved")
        << rom << With(rom, 0x1000, rom.mid(0x8000, 0x2000)) << qsizetype(8224) << qsizetype(1024);
    QTest::newRow("a run written over")
        << rom << With(rom, 0x9000, QByteArray(1000, '\xAA')) << qsizetype(1032) << qsizetype(64);
}

void TestBpsSize::noLargerThanReadsAlone() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(qsizetype, readsAlone);
    QFETCH(qsizetype, most);
    const QByteArray patch = CreateBps(source, target);
    QVERIFY2(patch.size() <= readsAlone, qPrintable(QString::number(patch.size())));
    QVERIFY2(patch.size() <= most, qPrintable(QString::number(patch.size())));
    QVERIFY(ApplyBps(source, patch) == target);
}

QTEST_APPLESS_MAIN(TestBpsSize)
#include "tst_bps_size.moc"
