// Shapes painted in bands of rows end exactly as painted whole: translucent and opaque fills,
// outlines, gradients inside a clip path, under a growing transform and on a device of twice the
// pixels.
#include "ui/views/BandedPainting.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

void shapes(QPainter& painter, double scale)
{
    QTransform grown;
    // Grows around the point (150, 90) instead of the origin. At 1.02 the point (300, 90) moves to
    // (303, 90), as 150 * 1.02 is 153.
    grown.translate(150, 90);
    grown.scale(scale, scale);
    grown.translate(-150, -90);
    // Combined with the transform the painter already has, since replacing it would discard
    // whatever the caller had set.
    painter.setTransform(grown, true);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(12.5, 10.5, 275, 160);
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    // Four translucent layers overlap here, so a row painted twice at the edge of two bands would
    // come out darker and show up in the comparison.
    for (int step = 1; step <= 4; ++step)
        painter.fillPath(shape.translated(0, 2.0 * step), QColor(0, 90, 200, 12));
    painter.fillPath(shape, QColor(250, 250, 252));
    painter.save();
    // Intersecting keeps a clip that is already set, such as one limiting the painter to its band.
    painter.setClipPath(shape, Qt::IntersectClip);
    QLinearGradient wash(card.topLeft(), QPointF(card.left(), card.top() + 60));
    wash.setColorAt(0, QColor(0, 90, 200, 40));
    wash.setColorAt(1, QColor(0, 90, 200, 0));
    painter.fillRect(QRectF(card.left(), card.top(), card.width(), 60), wash);
    QPainterPath mark;
    mark.addEllipse(QPointF(card.right() - 10, card.top() + 5), 40, 40);
    painter.fillPath(mark, QColor(0, 90, 200, 30));
    painter.restore();
    painter.setPen(QPen(QColor(0, 90, 200, 80), 1));
    painter.drawPath(shape);
}

QImage painted(double ratio, double scale, bool inBands)
{
    // At ratio 2 this makes 600 by 380 pixels, while the shapes keep their 300 by 190 coordinates.
    QImage image(QSize(300, 190) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(236, 236, 240));
    QPainter painter(&image);
    if (inBands)
        BandedPainting::paint(painter, QRect(0, 0, 300, 190), [scale](QPainter& band) { shapes(band, scale); });
    else
        shapes(painter, scale);
    painter.end();
    return image;
}

} // namespace

TEST(BandedPaintingTest, EndsExactlyAsOnePassWithoutBands)
{
    for (const double ratio : { 1.0, 2.0 }) {
        for (const double scale : { 1.0, 1.02 }) {
            const QImage whole = painted(ratio, scale, false);
            const QImage banded = painted(ratio, scale, true);
            EXPECT_EQ(banded, whole) << "ratio " << ratio << ", scale " << scale;
            // Two blank images would be equal as well. A picture that changes with the scale
            // proves that something was drawn.
            EXPECT_NE(whole, painted(ratio, scale + 0.05, false)) << "the shapes show at all";
        }
    }
}
