// The company badge.
#include "company/views/CompanyMonogram.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/FigureFit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

CompanyMonogram::CompanyMonogram(const CompanyEntry& entry, double size, QWidget* parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_size(size)
{
    setFixedSize(sizeHint());
    // The badge only decorates the name beside it.
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
    declareFont();
}

void CompanyMonogram::declareFont()
{
    // The size depends on the number of initials; a new declaration replaces the previous one.
    AppScaledFontModifier::declare(this, [size = baseFontSize()](double factor) {
        QFont font;
        font.setPointSizeF(size * factor);
        font.setWeight(QFont::DemiBold);
        return font;
    });
}

void CompanyMonogram::setEntry(const CompanyEntry& entry)
{
    if (entry == m_entry)
        return;
    m_entry = entry;
    declareFont();
    update();
}

double CompanyMonogram::baseFontSize() const
{
    return m_entry.monogram.size() <= 1 ? m_size * 0.5 : m_size * 0.4;
}

int CompanyMonogram::textRoom() const
{
    // A pixel on each side: the letters sit in the square's middle band, clear of its rounded
    // corners, and at the standard text size the design's two letters already take nearly all of it.
    return int(std::floor(m_size)) - 2;
}

QFont CompanyMonogram::drawnFont() const
{
    // The square keeps its size beside its row; the letters give way instead, down to any size.
    return FigureFit::fitting(font(), m_entry.monogram, textRoom(), 0.0);
}

QSize CompanyMonogram::sizeHint() const
{
    const int edge = qRound(m_size);
    return { edge, edge };
}

void CompanyMonogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_size, m_size);
    const QColor color = m_entry.accentColor();
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, color.darker(118));
    QPainterPath path;
    path.addRoundedRect(square, cornerRadius(), cornerRadius());
    painter.fillPath(path, gradient);
    painter.setPen(Qt::white);
    painter.setFont(drawnFont());
    painter.drawText(square, Qt::AlignCenter, m_entry.monogram);
}
