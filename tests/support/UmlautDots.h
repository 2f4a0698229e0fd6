// Whether the dots of capital umlauts survive a drawing: two pictures alike but for the dots of
// their capitals ("Ölmühle" beside "Olmühle") differ in as many pixel rows as the dots are high;
// a drawing that cuts them at a line's top differs in fewer rows than the face draws them with room
// all round.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace UmlautDots {

inline const QString dotted = QStringLiteral("Ölmühle Äpfel Übersetzung");
inline const QString plain = QStringLiteral("Olmühle Apfel Ubersetzung");

// How many pixel rows two pictures of one size differ in: the height of what tells them apart.
inline int differingRows(const QImage& one, const QImage& other)
{
    int rows = 0;
    for (int y = 0; y < std::min(one.height(), other.height()); ++y) {
        for (int x = 0; x < std::min(one.width(), other.width()); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The text in `font` on a page of its own, three lines high, at the device pixel ratio given.
inline QImage freePage(const QFont& font, const QString& text, qreal ratio)
{
    const int line = QFontMetrics(font).height();
    QImage drawn(QSize(QFontMetrics(font).horizontalAdvance(text) + 8, 3 * line) * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(4, 2 * line), text);
    return drawn;
}

// The rows the dots of `dotted` take in `font`, drawn with room all round; 0 where the face sets
// the two texts apart by more than the dots (a kerning that moves the letters after them), which
// would hide a cut.
inline int freeDotRows(const QFont& font, qreal ratio = 1.0)
{
    const int rows = differingRows(freePage(font, dotted, ratio), freePage(font, plain, ratio));
    return rows * 2 < QFontMetrics(font).ascent() * ratio ? rows : 0;
}

} // namespace UmlautDots
