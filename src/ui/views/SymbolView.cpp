// One symbol of the icon table drawn as a glyph.
#include "ui/views/SymbolView.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/Motion.h"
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
    connect(&m_replace, &AnimatedProgress::valueChanged, this, [this] { update(); });
}

void SymbolView::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    // A symbol nobody sees yet simply changes; one on screen is replaced before the user's eyes.
    if (isVisible()) {
        m_previousSymbol = m_symbol;
        m_replace.jumpTo(false);
        m_replace.animateTo(true, Motion::symbolReplaceSpring());
    }
    m_symbol = symbol;
    updateGeometry();
    update();
}

QString SymbolView::replacedSymbol() const
{
    return m_replace.value() < 1 ? m_previousSymbol : QString();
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
    const int width
        = m_columnWidth > 0 ? m_columnWidth : SymbolIcon::edge(font());
    return { width, int(std::ceil(metrics.height())) };
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintReplacing(painter, rect(), replacedSymbol(), m_symbol, m_replace.value(), font(), m_color);
}

void SymbolView::paintReplacing(QPainter& painter, const QRectF& rect, const QString& previous, const QString& symbol,
    double progress, const QFont& font, const QColor& color)
{
    if (previous.isEmpty() || progress >= 1) {
        SymbolIcon::paint(painter, rect, symbol, font, color);
        return;
    }
    const Motion::SymbolReplaceFrame frame = Motion::symbolReplaceFrame(progress, Motion::reduceMotion());
    const auto drawScaled = [&](const QString& drawn, double opacity, double scale) {
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        const QPointF centre = rect.center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        SymbolIcon::paint(painter, rect, drawn, font, color);
        painter.restore();
    };
    drawScaled(previous, frame.oldOpacity, frame.oldScale);
    drawScaled(symbol, frame.newOpacity, frame.newScale);
}
