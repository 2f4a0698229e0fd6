// A plain button without chrome that shows one symbol.
#include "ui/views/SymbolButton.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

// Draws one symbol centred in the widget, in a colour picked at paint time from the enabled state.
// The font set here gives both the size hint and the size of the glyph.
SymbolButton::SymbolButton(const QString& symbol, const FontSpec& font, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_enabledColor(DesignTokens::primary())
    , m_disabledColor(DesignTokens::quaternary())
{
    AppScaledFontModifier::apply(this, font);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, while a click leaves the focus in the field being edited.
    setFocusPolicy(Qt::TabFocus);
}

void SymbolButton::setColors(const QColor& enabled, const QColor& disabled)
{
    m_enabledColor = enabled;
    m_disabledColor = disabled;
    update();
}

void SymbolButton::setFrameSize(const QSize& size)
{
    m_frameSize = size;
    setFixedSize(size);
}

QSize SymbolButton::sizeHint() const
{
    // A default QSize is invalid, so the font decides the size until setFrameSize is called.
    if (m_frameSize.isValid())
        return m_frameSize;
    const QFontMetricsF metrics(font());
    return { SymbolIcon::edge(font()) + 2,
        int(std::ceil(metrics.height())) };
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SymbolIcon::paint(painter, rect(), m_symbol, font(), currentColor());
}
