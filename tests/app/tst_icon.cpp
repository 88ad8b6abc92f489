// The program's icon: the six-image Windows icon file compiled in through corvessa.qrc,
// and the hicolor PNGs rendered from the same drawing.
#include "icon_file.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTest>

namespace {

const QString IconResource = QStringLiteral(":/icons/corvessa.ico");

// What every rendering of the icon must show: a transparent corner, a black pad in the lower
// middle and the blue button below it.
QString PictureFault(const QImage& image) {
    const int n = image.width();
    if (!image.hasAlphaChannel())
        return QStringLiteral("no alpha channel");
    if (qAlpha(image.pixel(0, 0)) != 0)
        return QStringLiteral("the corner is not transparent");
    const QRgb pad = image.pixel(n / 2, n * 11 / 16 + n / 32);
    if (qAlpha(pad) != 255 || qRed(pad) > 40 || qGreen(pad) > 40 || qBlue(pad) > 40)
        return QStringLiteral("the pad is not black: #%1").arg(pad, 8, 16, QLatin1Char('0'));
    const QRgb button = image.pixel(n / 2, n * 14 / 16 + n / 32);
    if (qAlpha(button) != 255 || qBlue(button) < 128 || qBlue(button) <= qRed(button) + 60)
        return QStringLiteral("the button is not blue: #%1").arg(button, 8, 16, QLatin1Char('0'));
    return {};
}

// Transparent pixels may keep any colour; compare what is drawn.
QImage Drawn(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestIcon : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void directory();
    void image_data();
    void image();
    void qtReadsEveryImage_data();
    void qtReadsEveryImage();
    void iconHasSixSizes();
    void hicolorPng_data();
    void hicolorPng();

  private:
    void imageTable();
    QByteArray Ico;
    IconDirectory Dir;
};

void TestIcon::initTestCase() {
    QFile file(IconResource);
    QVERIFY2(file.open(QIODevice::ReadOnly), "the icon is not compiled in as :/icons/corvessa.ico");
    Ico = file.readAll();
    Dir = ReadIconDirectory(Ico);
}

void TestIcon::directory() {
    QCOMPARE(Dir.Reserved, 0);
    QCOMPARE(Dir.Type, 1);
    QCOMPARE(ReadWord(Ico, 4), quint16(6));
    QCOMPARE(Dir.Entries.size(), 6);
    // The images follow the directory back to back and fill the file to its end.
    qint64 next = 6 + 16 * 6;
    for (const IconDirectory::Entry& e : std::as_const(Dir.Entries)) {
        QCOMPARE(e.Offset, next);
        next += e.Bytes;
    }
    QCOMPARE(next, Ico.size());
}

void TestIcon::imageTable() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<qint64>("bytes"); // 0: a PNG, whose size depends on the drawing
    QTest::newRow("256 as PNG") << 0 << 256 << qint64(0);
    QTest::newRow("128") << 1 << 128 << qint64(67624);
    QTest::newRow("64") << 2 << 64 << qint64(16936);
    QTest::newRow("48") << 3 << 48 << qint64(9640);
    QTest::newRow("32") << 4 << 32 << qint64(4264);
    QTest::newRow("16") << 5 << 16 << qint64(1128);
}

void TestIcon::image_data() {
    imageTable();
}

void TestIcon::image() {
    QFETCH(int, index);
    QFETCH(int, pixels);
    QFETCH(qint64, bytes);
    QVERIFY(index < Dir.Entries.size());
    const IconDirectory::Entry& e = Dir.Entries[index];
    QCOMPARE(e.Width, pixels % 256);
    QCOMPARE(e.Height, pixels % 256);
    QCOMPARE(e.Colors, 0);
    QCOMPARE(e.Reserved, 0);
    QCOMPARE(e.Planes, 1);
    QCOMPARE(e.BitCount, 32);
    const QByteArray data = IconImageBytes(Ico, e);
    QVERIFY(!data.isEmpty());

    if (bytes == 0) {
        // PNG signature, then IHDR: width, height, 8 bits per channel, colour type 6 (RGBA).
        QCOMPARE(data.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        QCOMPARE(data.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(qFromBigEndian<quint32>(data.constData() + 16), quint32(pixels));
        QCOMPARE(qFromBigEndian<quint32>(data.constData() + 20), quint32(pixels));
        QCOMPARE(int(data[24]), 8);
        QCOMPARE(int(data[25]), 6);
        return;
    }

    // BITMAPINFOHEADER; the height counts the colour rows and the AND mask rows.
    QCOMPARE(e.Bytes, bytes);
    QCOMPARE(ReadDword(data, 0), quint32(40));
    QCOMPARE(ReadDword(data, 4), quint32(pixels));
    QCOMPARE(ReadDword(data, 8), quint32(2 * pixels));
    QCOMPARE(ReadWord(data, 12), quint16(1));
    QCOMPARE(ReadWord(data, 14), quint16(32));
    QCOMPARE(ReadDword(data, 16), quint32(0)); // BI_RGB
    const qint64 maskAt = 40 + qint64(pixels) * pixels * 4;
    const qint64 maskStride = (pixels + 31) / 32 * 4;
    QCOMPARE(maskAt + maskStride * pixels, bytes);

    // Rows run bottom-up. The mask marks exactly the pixels that the alpha channel hides, so
    // that a renderer without alpha still shows a round button.
    int transparent = 0;
    for (int row = 0; row < pixels; ++row) {
        for (int x = 0; x < pixels; ++x) {
            const int alpha = quint8(data[40 + (qint64(row) * pixels + x) * 4 + 3]);
            const bool masked = quint8(data[maskAt + row * maskStride + x / 8]) & (0x80 >> (x % 8));
            QVERIFY2(
                masked == (alpha < 128),
                qPrintable(QStringLiteral("pixel %1,%2: alpha %3").arg(x).arg(row).arg(alpha)));
            transparent += masked;
        }
    }
    QVERIFY(transparent > 0 && transparent < pixels * pixels / 2);
}

void TestIcon::qtReadsEveryImage_data() {
    imageTable();
}

void TestIcon::qtReadsEveryImage() {
    QFETCH(int, index);
    QFETCH(int, pixels);
    QImageReader reader(IconResource);
    QCOMPARE(reader.imageCount(), 6);
    QVERIFY(reader.jumpToImage(index));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(pixels, pixels));
    const QString fault = PictureFault(image);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestIcon::iconHasSixSizes() {
    const QIcon icon(IconResource);
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    const QList<QSize> expected{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    QCOMPARE(sizes, expected);
}

void TestIcon::hicolorPng_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("icoIndex"); // the same image in the .ico, or -1
    QTest::newRow("16") << 16 << 5;
    QTest::newRow("24") << 24 << -1;
    QTest::newRow("32") << 32 << 4;
    QTest::newRow("48") << 48 << 3;
    QTest::newRow("64") << 64 << 2;
    QTest::newRow("128") << 128 << 1;
    QTest::newRow("256") << 256 << 0;
}

// The committed PNGs and the .ico come from one rendering: a stale one shows as a difference.
void TestIcon::hicolorPng() {
    QFETCH(int, pixels);
    QFETCH(int, icoIndex);
    const QString path =
        QStringLiteral(CORVESSA_SOURCE_DIR "/app/icons/hicolor/%1x%1/apps/corvessa.png")
            .arg(pixels);
    const QImage png(path);
    QVERIFY2(!png.isNull(), qPrintable(path));
    QCOMPARE(png.size(), QSize(pixels, pixels));
    const QString fault = PictureFault(png);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (icoIndex < 0)
        return;
    QImageReader reader(IconResource);
    QVERIFY(reader.jumpToImage(icoIndex));
    QCOMPARE(Drawn(reader.read()), Drawn(png));
}

QTEST_MAIN(TestIcon)
#include "tst_icon.moc"
