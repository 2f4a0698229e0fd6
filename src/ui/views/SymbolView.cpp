// One symbol of the icon table drawn as a glyph.
#include "ui/views/SymbolView.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

SymbolView::SymbolView(const QString& symbol, const FontSpec& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(color)
{
    AppScaledFontModifier::apply(this, font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    // A symbol nobody sees yet simply changes; one on screen is replaced before the user's eyes.
    if (isVisible())
        m_replacement.replace(m_symbol);
    m_symbol = symbol;
    updateGeometry();
    update();
}

QString SymbolView::replacedSymbol() const
{
    return m_replacement.replaced();
}

void SymbolView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SymbolView::setColumnWidth(int width)
{
    m_columnWidth = width;
    updateGeometry();
}

QSize SymbolView::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int width = m_columnWidth > 0 ? m_columnWidth : SymbolIcon::edge(font());
    return { width, int(std::ceil(metrics.height())) };
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_replacement.paint(painter, rect(), m_symbol, font(), m_color);
}
