#include "map_image.h"

#include <QBuffer>
#include <algorithm>
#include <array>

namespace corvessa {

quint8 ShadeGray(quint8 shade) {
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
    return QColor();
}

QImage ShadeImage(const MapPicture& picture, int scale) {
    scale = std::max(scale, 1);
    QImage image(picture.Width * scale, picture.Height * scale, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        const quint8* shades = picture.Shades.data() + size_t(y / scale) * size_t(picture.Width);
        for (int x = 0; x < image.width(); ++x)
            line[x] = ShadeGray(shades[x / scale]);
    }
    return image;
}

QImage MarkedImage(const MapPicture& picture, std::initializer_list<SquareKind> kinds, int scale) {
    scale = std::max(scale, 1);
    // Each kind's colour for each shade, blended once.
    std::array<std::array<QRgb, 4>, 5> blended{};
    std::array<bool, 5> tinted{};
    for (int k = 0; k < 5; ++k) {
        const QColor tint = TintColour(SquareKind(k));
        tinted[size_t(k)] =
            tint.isValid() && std::find(kinds.begin(), kinds.end(), SquareKind(k)) != kinds.end();
        for (quint8 shade = 0; shade < 4; ++shade) {
            const int gray = ShadeGray(shade);
            blended[size_t(k)][shade] =
                tinted[size_t(k)] ? qRgb((gray + tint.red()) / 2, (gray + tint.green()) / 2,
                                         (gray + tint.blue()) / 2)
                                  : qRgb(gray, gray, gray);
        }
    }
    QImage image(picture.Width * scale, picture.Height * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int py = y / scale;
        const quint8* shades = picture.Shades.data() + size_t(py) * size_t(picture.Width);
        for (int x = 0; x < image.width(); ++x) {
            const int px = x / scale;
            const SquareKind kind = picture.KindAt(px / SquarePixels, py / SquarePixels);
            line[x] = blended[size_t(kind)][shades[px]];
        }
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage MarkedImage(const MapPicture& picture, int scale) {
    return MarkedImage(
        picture, {SquareKind::Grass, SquareKind::Anywhere, SquareKind::Water, SquareKind::Shore},
        scale);
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace corvessa
