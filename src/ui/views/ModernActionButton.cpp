// The action button of detail screens and sheets.
#include "ui/views/ModernActionButton.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include "store/LocalizedStrings.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr double iconGap = 6;
}

ModernActionButton::ModernActionButton(const QString& titleKey, const QString& icon, ActionStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_style(style)
{
    setText(LocalizedStrings::text(titleKey));
    AppScaledFontModifier::apply(this, { TextStyle::Subheadline, QFont::Medium });
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(style == ActionStyle::Primary ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor ModernActionButton::fillColor() const
{
    switch (m_style) {
    case ActionStyle::Primary:
        return DesignTokens::accent();
    case ActionStyle::Secondary:
        return DesignTokens::withOpacity(DesignTokens::secondary(), 0.06);
    case ActionStyle::Destructive:
        return DesignTokens::withOpacity(DesignTokens::red(), 0.1);
    }
    return {};
}

QColor ModernActionButton::textColor() const
{
    switch (m_style) {
    case ActionStyle::Primary:
        return Qt::white;
    case ActionStyle::Secondary:
        return DesignTokens::primary();
    case ActionStyle::Destructive:
        return DesignTokens::red();
    }
    return {};
}

QColor ModernActionButton::outlineColor() const
{
    return m_style == ActionStyle::Secondary ? DesignTokens::border() : QColor(Qt::transparent);
}

QSize ModernActionButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    double width = metrics.horizontalAdvance(text());
    if (!m_icon.isEmpty())
        width += metrics.horizontalAdvance(SymbolIcon::glyph(m_icon)) + iconGap;
    return { int(std::ceil(width)) + 2 * horizontalPadding, int(std::ceil(metrics.height())) + 2 * verticalPadding };
}

void ModernActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    FieldFrame::paintRoundedRect(painter, rect(), cornerRadius, fillColor(), outlineColor(), 1);
    // Title and symbol are centred together in the button.
    const QFontMetricsF metrics(font());
    const double iconWidth = m_icon.isEmpty() ? 0 : metrics.horizontalAdvance(SymbolIcon::glyph(m_icon)) + iconGap;
    const double contentWidth = iconWidth + metrics.horizontalAdvance(text());
    double x = (width() - contentWidth) / 2;
    if (!m_icon.isEmpty()) {
        SymbolIcon::paint(painter, QRectF(x, 0, iconWidth - iconGap, height()), m_icon, font(), textColor());
        x += iconWidth;
    }
    painter.setPen(textColor());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
