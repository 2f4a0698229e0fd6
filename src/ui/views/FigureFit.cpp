// Figures that fit their column.
#include "ui/views/FigureFit.h"

#include <QFontMetricsF>
#include <QWidget>

#include <cmath>

namespace FigureFit {

QFont fitting(const QFont& base, const QString& text, int width, double smallest)
{
    const double needed = QFontMetricsF(base).horizontalAdvance(text);
    if (needed <= width || needed <= 0 || base.pointSizeF() <= 0)
        return base;
    QFont smaller = base;
    double size = std::max(base.pointSizeF() * smallest, std::floor(base.pointSizeF() * width / needed * 4) / 4);
    smaller.setPointSizeF(size);
    // Rounded advances may still overshoot by a little: a quarter point less until it fits.
    while (size > base.pointSizeF() * smallest && size > 0.25 && QFontMetricsF(smaller).horizontalAdvance(text) > width) {
        size -= 0.25;
        smaller.setPointSizeF(size);
    }
    return smaller;
}

void fit(QWidget& widget, const QFont& base, const QString& text, int width)
{
    const QFont font = fitting(base, text, width);
    if (font != widget.font())
        widget.setFont(font);
}

} // namespace FigureFit
