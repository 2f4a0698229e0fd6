// A cropped receipt photo laid back on a flatbed scanner's lid as a user lays it by hand: an A4 scan at
// 300 dpi, dark where the lid is open and grainy grey board beside, the paper turned a little and moved off
// the corner. The receipt benchmark and the tests both lay real receipts down this way. And a photo lit from
// above or from the side, its light falling off towards its foot or its far side, or with a shadow across it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

inline QImage laidOnScannerLid(const QImage &photo, double degrees, QPointF topLeft, int boardFrom, uint32_t grainSeed)
{
    const int width = 2552;
    const int height = std::max(3508, photo.height() + 260);
    QImage scan(width, height, QImage::Format_RGB32);
    scan.fill(QColor(10, 10, 10));
    std::mt19937 grain { grainSeed };
    std::uniform_int_distribution<int> shade(-10, 10);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(scan.scanLine(y));
        for (int x = std::max(boardFrom, 0); x < width; ++x) {
            const int g = shade(grain);
            line[x] = qRgb(181 + g, 173 + g, 163 + g);
        }
    }
    QPainter painter(&scan);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(topLeft.x() + photo.width() / 2.0, topLeft.y() + photo.height() / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-photo.width() / 2.0, -photo.height() / 2.0), photo);
    painter.end();
    return scan;
}

// The image in grey, each pixel's grey g replaced by what regrey(g, x, y, width, height) gives for it.
template <typename Regrey> QImage regreyed(const QImage &image, Regrey regrey)
{
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        uchar *row = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            row[x] = regrey(row[x], x, y, gray.width(), gray.height());
    }
    return gray;
}

// The image in grey with its contrast flattened, as a scan of greyed thermal paper over a lid left ajar comes:
// each grey level g becomes lift + share × g, the paper's white dimmed and the dark background lifted, while
// a grey board in between keeps about its light.
inline QImage flattened(const QImage &image, double share, int lift)
{
    return regreyed(image, [share, lift](uchar g, int, int, int, int) {
        return uchar(std::clamp<long>(std::lround(lift + share * g), 0, 255));
    });
}

// The image in grey, each pixel's light scaled by what light(x, y, width, height) gives for it.
template <typename Light> QImage underLight(const QImage &image, Light light)
{
    return regreyed(image, [&light](uchar g, int x, int y, int width, int height) {
        return uchar(std::lround(g * light(x, y, width, height)));
    });
}

// The image in grey as a photo lit from above shows it: the light falls off by the share towards its foot, on
// paper and background alike.
inline QImage litFromAbove(const QImage &image, double falloff)
{
    return underLight(image, [falloff](int, int y, int, int height) { return 1 - falloff * y / std::max(1, height - 1); });
}

// The same for a photo lit from its left: the light falls off by the share towards its right side.
inline QImage litFromTheLeft(const QImage &image, double falloff)
{
    return underLight(image, [falloff](int x, int, int width, int) { return 1 - falloff * x / std::max(1, width - 1); });
}

// The image in grey with a shadow across its upper part, as a hand or a phone held over the paper casts it: the
// light falls to the share within the shadow, whose edge runs from halfway down the left side to a quarter of
// the way down the right side and fades over the width of its penumbra, on paper and background alike.
inline QImage shadedAcross(const QImage &image, double light, double penumbra)
{
    return underLight(image, [light, penumbra](int x, int y, int width, int height) {
        const double edge = height * (0.5 - 0.25 * x / double(std::max(1, width - 1)));
        const double lit = std::clamp((y - edge) / penumbra + 0.5, 0.0, 1.0);
        return light + (1 - light) * lit;
    });
}

// The image in grey with a shadow over its right part, from the share of its width on, as a phone held beside
// the paper casts it along the paper's length; its edge fades over the width of its penumbra.
inline QImage shadedRightOf(const QImage &image, double share, double light, double penumbra)
{
    return underLight(image, [share, light, penumbra](int x, int, int width, int) {
        const double lit = std::clamp((share * width - x) / penumbra + 0.5, 0.0, 1.0);
        return light + (1 - light) * lit;
    });
}
