// The forms' check box.
#include "ui/views/ModernCheckBox.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>

// Paints the whole check box itself, mark and title, instead of leaving it to the platform style.
// The size hint, the square's place and the title's rectangle are worked out from the same
// constants and have to be changed together. The mark is drawn by a static function that knows
// only its arguments, while checked state and toggling stay with QCheckBox.
ModernCheckBox::ModernCheckBox(const QString& titleKey, QWidget* parent)
    : QCheckBox(LocalizedStrings::text(titleKey), parent)
{
    AppScaledFontModifier::apply(this, { TextStyle::Subheadline });
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ModernCheckBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int titleWidth = text().isEmpty() ? 0 : titleGap + metrics.horizontalAdvance(text());
    // A title 60 wide asks for 18 + 8 + 60 + 2 = 88; painting starts it at 27, which leaves 61.
    return { boxSize + titleWidth + 2, qMax(boxSize, metrics.height()) + 4 };
}

QRect ModernCheckBox::boxRect() const
{
    return { 1, (height() - boxSize) / 2, boxSize, boxSize };
}

// The whole widget toggles, title included, because the platform style's click area need not match
// what is painted here.
bool ModernCheckBox::hitButton(const QPoint& position) const { return rect().contains(position); }

void ModernCheckBox::paintBox(QPainter& painter, const QRectF& rect, bool checked, bool enabled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied, so that a list painting its row at 0.5 gets 0.225 and not a stronger mark.
    if (!enabled)
        painter.setOpacity(painter.opacity() * 0.45);
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::accent());
        painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
        QFont tick = ScaledFont::font({ TextStyle::Caption2, QFont::Bold });
        SymbolIcon::paint(painter, rect, QStringLiteral("checkmark"), tick, Qt::white);
    } else {
        // The outline of the option cards' unchosen mark, a little stronger on a white card.
        const QRectF outline = rect.adjusted(0.75, 0.75, -0.75, -0.75);
        // The 1.5 pen is centred on its path, so the inset of 0.75 puts its outer edge on the
        // rectangle.
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.45), 1.5));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(outline, cornerRadius - 0.75, cornerRadius - 0.75);
    }
    painter.restore();
}

void ModernCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = boxRect();
    paintBox(painter, box, isChecked(), isEnabled());
    if (text().isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(isEnabled() ? DesignTokens::primary() : DesignTokens::tertiary());
    const QRect title(box.right() + 1 + titleGap, 0, width() - box.right() - 1 - titleGap, height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, text());
}
