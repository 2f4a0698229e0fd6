// The cancel button of the editors' toolbars.
#include "ui/views/CancelToolbarButton.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/PrimaryActionButtonStyle.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

CancelToolbarButton::CancelToolbarButton(QWidget* parent)
    : QPushButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), parent)
    , m_icon(QStringLiteral("xmark"))
{
    AppScaledFontModifier::apply(this, { TextStyle::Body, QFont::Medium });
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Return in a field of the form must never press "Abbrechen" in the sheet around it.
    setAutoDefault(false);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CancelToolbarButton::sizeHint() const
{
    // The save button's measure, so that both capsules stand the same height side by side.
    return PrimaryActionButtonStyle::labelSize(text(), m_icon, font())
        + QSize(2 * PrimaryActionButtonStyle::horizontalPadding + 12, 2 * PrimaryActionButtonStyle::verticalPadding + 12);
}

void CancelToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double margin = 6;
    const QRectF capsule = QRectF(rect()).adjusted(margin, margin / 2, -margin, -margin * 1.5);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    const double fill = isDown() ? 0.16 : underMouse() ? 0.1 : 0.06;
    painter.fillPath(path, DesignTokens::withOpacity(DesignTokens::secondary(), fill));
    painter.setPen(QPen(DesignTokens::border(), 1));
    painter.drawPath(path);
    const QColor ink = isEnabled() ? DesignTokens::primary() : DesignTokens::tertiary();
    const QSize label = PrimaryActionButtonStyle::labelSize(text(), m_icon, font());
    double x = capsule.center().x() - label.width() / 2.0;
    const double iconWidth = double(SymbolIcon::edge(font()));
    SymbolIcon::paint(painter, QRectF(x, capsule.top(), iconWidth, capsule.height()), m_icon, font(), ink);
    x += iconWidth + PrimaryActionButtonStyle::iconGap;
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(QRectF(x, capsule.top(), capsule.right() - x, capsule.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    // Outlined only where the keyboard brought the focus, as the focus ring shows it: a button the
    // focus fell to when another control went away looks like any other.
    const FocusRing* ring = FocusRing::current();
    if (hasFocus() && ring && ring->widget() == this && ring->isVisible()) {
        painter.setPen(QPen(DesignTokens::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}
