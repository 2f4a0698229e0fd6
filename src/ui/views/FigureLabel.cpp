// Figures in columns that keep their width.
#include "ui/views/FigureLabel.h"

#include "ui/views/FigureFit.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

FigureLabel::FigureLabel(const FontSpec& font, const QColor& color, QWidget* parent)
    : StyledLabel(QString(), font, color, parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void FigureLabel::setWidestFigures(const QStringList& figures)
{
    m_widest = figures;
    updateGeometry();
}

QSize FigureLabel::sizeHint() const
{
    QSize size = StyledLabel::sizeHint();
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& figure : m_widest)
        widest = std::max(widest, metrics.horizontalAdvance(figure));
    // Kept as wide as the widest figure; the one shown now takes no room of its own.
    const QMargins margins = contentsMargins();
    size.setWidth(widest + margins.left() + margins.right() + 2);
    return size;
}

QSize FigureLabel::minimumSizeHint() const
{
    return sizeHint();
}

void FigureLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    painter.setFont(FigureFit::fitting(font(), text(), room.width()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(room, int(alignment()) | Qt::TextSingleLine, text());
}
