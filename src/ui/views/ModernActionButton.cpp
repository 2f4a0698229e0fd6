// The action button of detail screens and sheets.
#include "ui/views/ModernActionButton.h"

#include "ui/views/ButtonMnemonics.h"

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
// Measures and paints a button face of an optional symbol and a title in one of three colour
// styles. The size hint and the paint event pass the same drawn title, symbol and font to the
// static measuring and painting functions, so the room asked for fits what is drawn. Those two use
// no member state, so another control can borrow the face. The push button style sheet takes its
// colours from the same functions per style, so both looks change together. This gap must be
// counted alike in measuring and painting.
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
    // Only the primary style stretches over free width; the others stay at the width of sizeHint,
    // and none grows in height.
    setSizePolicy(style == ActionStyle::Primary ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor ModernActionButton::fillColor(ActionStyle style)
{
    switch (style) {
    case ActionStyle::Primary:
        return DesignTokens::accent();
    case ActionStyle::Secondary:
        return DesignTokens::withOpacity(DesignTokens::secondary(), 0.06);
    case ActionStyle::Destructive:
        return DesignTokens::withOpacity(DesignTokens::red(), 0.1);
    }
    // The switch has no default, so that a compiler can point out a style added without a colour;
    // a value outside the enum gives an invalid QColor.
    return {};
}

QColor ModernActionButton::textColor(ActionStyle style)
{
    switch (style) {
    case ActionStyle::Primary:
        return Qt::white;
    case ActionStyle::Secondary:
        return DesignTokens::primary();
    case ActionStyle::Destructive:
        return DesignTokens::red();
    }
    return {};
}

QColor ModernActionButton::outlineColor(ActionStyle style)
{
    return style == ActionStyle::Secondary ? DesignTokens::border() : QColor(Qt::transparent);
}

QSize ModernActionButton::faceSize(const QString& title, const QString& icon, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The title comes as ButtonMnemonics::drawnTitle gives it: a marked letter is drawn
    // underlined and its "&" takes no room, a doubled "&" is drawn once.
    double width = metrics.size(Qt::TextShowMnemonic, title).width();
    if (!icon.isEmpty())
        width += double(SymbolIcon::edge(font)) + iconGap;
    // Rounded up before the padding, so that a fraction of a pixel is not lost: a title of 80.3
    // with a symbol edge of 14 makes 100.3, hence 101 + 32 = 133. A trailing symbol is not
    // counted, so a caller that paints one has to add its room.
    return { int(std::ceil(width)) + 2 * horizontalPadding, int(std::ceil(metrics.height())) + 2 * verticalPadding };
}

QSize ModernActionButton::sizeHint() const
{
    return faceSize(ButtonMnemonics::drawnTitle(*this), m_icon, font());
}

void ModernActionButton::paintFace(QPainter& painter, const QRect& rect, const QString& title, const QString& icon,
    const QFont& font, ActionStyle style, bool enabled, const QString& trailingIcon)
{
    painter.save();
    if (!enabled)
        painter.setOpacity(0.5);
    FieldFrame::paintRoundedRect(painter, rect, cornerRadius, fillColor(style), outlineColor(style), 1);
    // Title and symbols are centred together in the button.
    const QFontMetricsF metrics(font);
    const double symbolWidth = double(SymbolIcon::edge(font)) + iconGap;
    const double iconWidth = icon.isEmpty() ? 0 : symbolWidth;
    const double trailingWidth = trailingIcon.isEmpty() ? 0 : symbolWidth;
    const double titleWidth = metrics.size(Qt::TextShowMnemonic, title).width();
    const double contentWidth = iconWidth + titleWidth + trailingWidth;
    // In a rect 200 wide with a symbol edge of 14 and a title of 80, the content is 100 and starts
    // at 50, the title at 70. A trailing symbol makes it 120: start 40, title 60, chevron 146 to
    // 160.
    double x = rect.x() + (rect.width() - contentWidth) / 2;
    const QColor color = textColor(style);
    if (!icon.isEmpty()) {
        SymbolIcon::paint(painter, QRectF(x, rect.y(), iconWidth - iconGap, rect.height()), icon, font, color);
        x += iconWidth;
    }
    painter.setFont(font);
    painter.setPen(color);
    // The extra unit keeps rounding from clipping the last letter and takes no part in the
    // centring.
    painter.drawText(
        QRectF(x, rect.y(), titleWidth + 1, rect.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, title);
    if (!trailingIcon.isEmpty()) {
        x += titleWidth + iconGap;
        SymbolIcon::paint(painter, QRectF(x, rect.y(), symbolWidth - iconGap, rect.height()), trailingIcon, font, color);
    }
    painter.restore();
}

QString ModernActionButton::pushButtonStyleSheet(ActionStyle style)
{
    const QColor outline = outlineColor(style);
    // HexArgb carries the alpha of the translucent fills into the sheet; an outline of alpha 0
    // becomes no border at all.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: %3; border-radius: %4px; padding: %5px %6px; }"
                          " QPushButton:disabled { background: %7; color: %8; }")
        .arg(fillColor(style).name(QColor::HexArgb), textColor(style).name(QColor::HexArgb),
            outline.alpha() > 0 ? QStringLiteral("1px solid ") + outline.name(QColor::HexArgb) : QStringLiteral("none"),
            QString::number(cornerRadius), QString::number(verticalPadding - 2), QString::number(horizontalPadding),
            DesignTokens::withOpacity(fillColor(style), 0.5).name(QColor::HexArgb),
            DesignTokens::withOpacity(textColor(style), 0.5).name(QColor::HexArgb));
}

void ModernActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter, rect(), ButtonMnemonics::drawnTitle(*this), m_icon, font(), m_style, isEnabled());
}
