// A cropped receipt photo laid back on a flatbed scanner's lid as a user lays it by hand: an A4 scan at
// 300 dpi, dark where the lid is open and grainy grey board beside, the paper turned a little and moved off
// the corner. The receipt benchmark and the tests both lay real receipts down this way.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <algorithm>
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
