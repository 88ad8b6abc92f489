/*
 * Turns a MapPicture, with one shade per game pixel and one kind per square, into images and PNG
 * bytes. ShadeImage and MarkedImage scale through FillScaled, which builds each game row once and
 * repeats it sideways and downward. MarkedRegion writes an unscaled part row by row. The marked
 * images share a table from Blended of each kind's colour at each shade, so the work per pixel is
 * a lookup.
 */
#include "map_image.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <vector>

namespace corvessa {

quint8 ShadeGray(quint8 shade) {
    // Shades above 3 come out black, as 3 does.
    return quint8(255 - 85 * std::min<int>(shade, 3));
}

QColor TintColour(SquareKind kind) {
    switch (kind) {
    case SquareKind::Grass:
        return QColor(0, 200, 0);
    case SquareKind::Anywhere:
        return QColor(255, 150, 0);
    case SquareKind::Water:
        return QColor(0, 90, 255);
    case SquareKind::Shore:
        return QColor(220, 0, 220);
    case SquareKind::None:
        break;
    }
    // An invalid colour, which Blended takes to mean the kind stays gray.
    return QColor();
}

namespace {

// Fills image from each game pixel's value, as value(row) gives a row of them: each row is
// made once and copied to the scale - 1 rows below it.
template <typename Pixel, typename RowOf>
void FillScaled(QImage& image, const MapPicture& picture, int scale, RowOf rowOf) {
    std::vector<Pixel> row(size_t(picture.Width));
    for (int py = 0; py < picture.Height; ++py) {
        rowOf(py, row.data());
        // Pixel must match the format's pixel size: uchar for Grayscale8, QRgb for RGB32.
        auto* first = reinterpret_cast<Pixel*>(image.scanLine(py * scale));
        Pixel* out = first;
        for (int px = 0; px < picture.Width; ++px)
            for (int i = 0; i < scale; ++i)
                *out++ = row[size_t(px)];
        for (int i = 1; i < scale; ++i)
            std::copy_n(first, image.width(),
                        reinterpret_cast<Pixel*>(image.scanLine(py * scale + i)));
    }
}

} // namespace

QImage ShadeImage(const MapPicture& picture, int scale) {
    // Scales below 1 are drawn at 1.
    scale = std::max(scale, 1);
    QImage image(picture.Width * scale, picture.Height * scale, QImage::Format_Grayscale8);
    FillScaled<uchar>(image, picture, scale, [&](int py, uchar* row) {
        const quint8* shades = picture.Shades.data() + size_t(py) * size_t(picture.Width);
        for (int px = 0; px < picture.Width; ++px)
            row[px] = ShadeGray(shades[px]);
    });
    return image;
}

namespace {

// Each kind's colour for each shade: half the tint and half the gray where the kind is tinted.
std::array<std::array<QRgb, 4>, 5> Blended(std::initializer_list<SquareKind> kinds) {
    std::array<std::array<QRgb, 4>, 5> blended{};
    for (int k = 0; k < 5; ++k) {
        const QColor tint = TintColour(SquareKind(k));
        const bool tinted =
            tint.isValid() && std::find(kinds.begin(), kinds.end(), SquareKind(k)) != kinds.end();
        for (quint8 shade = 0; shade < 4; ++shade) {
            const int gray = ShadeGray(shade);
            // Integer halves: grass at shade 0 (gray 255, tint 0, 200, 0) gives 127, 227, 127.
            blended[size_t(k)][shade] =
                tinted ? qRgb((gray + tint.red()) / 2, (gray + tint.green()) / 2,
                              (gray + tint.blue()) / 2)
                       : qRgb(gray, gray, gray);
        }
    }
    return blended;
}

// Game pixels [from, to) of row py.
void MarkedRow(const MapPicture& picture, const std::array<std::array<QRgb, 4>, 5>& blended, int py,
               int from, int to, QRgb* out) {
    const quint8* shades = picture.Shades.data() + size_t(py) * size_t(picture.Width);
    // One square spans SquarePixels game pixels each way, so this row and each column below give
    // the square whose kind is looked up.
    const int row = py / SquarePixels;
    for (int px = from; px < to;) {
        const int column = px / SquarePixels;
        const auto& colours = blended[size_t(picture.KindAt(column, row))];
        // The colours are chosen once per square. The run stops at the square's edge or at to,
        // whichever comes first, so from may fall mid-square.
        const int end = std::min(to, (column + 1) * SquarePixels);
        for (; px < end; ++px)
            *out++ = colours[shades[px]];
    }
}

} // namespace

QImage MarkedImage(const MapPicture& picture, std::initializer_list<SquareKind> kinds, int scale) {
    scale = std::max(scale, 1);
    const auto blended = Blended(kinds);
    QImage image(picture.Width * scale, picture.Height * scale, QImage::Format_RGB32);
    FillScaled<QRgb>(image, picture, scale, [&](int py, QRgb* row) {
        MarkedRow(picture, blended, py, 0, picture.Width, row);
    });
    return image;
}

QImage MarkedRegion(const MapPicture& picture, std::initializer_list<SquareKind> kinds,
                    const QRect& source) {
    // source is clipped to the picture, and a part wholly outside it gives an empty image.
    const QRect part = source.intersected(QRect(0, 0, picture.Width, picture.Height));
    QImage image(part.size(), QImage::Format_RGB32);
    if (part.isEmpty())
        return image;
    const auto blended = Blended(kinds);
    // At scale 1 each row is written straight into its scan line, with no scaled copies.
    for (int y = 0; y < part.height(); ++y)
        MarkedRow(picture, blended, part.y() + y, part.x(), part.x() + part.width(),
                  reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

QImage MarkedImage(const MapPicture& picture, int scale) {
    return MarkedImage(
        picture, {SquareKind::Grass, SquareKind::Anywhere, SquareKind::Water, SquareKind::Shore},
        scale);
}

QByteArray PngBytes(const QImage& image) {
    // RGB without alpha: 24 bits a pixel, as the marked picture is written.
    if (image.format() == QImage::Format_RGB32)
        return PngBytes(image.convertToFormat(QImage::Format_RGB888));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace corvessa
