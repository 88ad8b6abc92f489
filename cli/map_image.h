#pragma once

#include "maps/map_picture.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <initializer_list>

namespace corvessa {

// The four shades of the default palette, lightest first: 255, 170, 85, 0.
quint8 ShadeGray(quint8 shade);

// The tint of each kind of square; none for SquareKind::None. The window and render --mark
// use the same: grass green, anywhere orange, water blue, shore magenta.
QColor TintColour(SquareKind kind);

// The picture as an 8-bit grayscale image, each game pixel scale × scale pixels.
QImage ShadeImage(const MapPicture& picture, int scale = 1);
// As RGB (32 bits a pixel, no alpha), with the squares of the kinds given tinted: half the
// tint, half the shade.
QImage MarkedImage(const MapPicture& picture, std::initializer_list<SquareKind> kinds,
                   int scale = 1);
// The part source of MarkedImage at scale 1.
QImage MarkedRegion(const MapPicture& picture, std::initializer_list<SquareKind> kinds,
                    const QRect& source);
// Every kind but none tinted, as render --mark and the window's Save Map Picture As write it.
QImage MarkedImage(const MapPicture& picture, int scale = 1);

// The image as PNG bytes; an RGB32 image as 24-bit RGB.
QByteArray PngBytes(const QImage& image);

} // namespace corvessa
