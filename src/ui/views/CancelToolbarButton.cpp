// The cancel button of the editors' toolbars.
#include "ui/views/CancelToolbarButton.h"

#include "ui/views/ButtonMnemonics.h"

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
    FocusRing::setOutline(this, PrimaryActionButtonStyle::capsuleMargins, FocusRing::capsule);
    // Return in a field of the form must never press "Abbrechen" in the sheet around it.
    setAutoDefault(false);
    setAttribute(Qt::WA_Hover);
    // The sheet around closes with the same keys, asking first while it holds input.
    setToolTip(LocalizedStrings::text(QStringLiteral("Abbrechen (Esc oder Strg+W)")));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CancelToolbarButton::sizeHint() const
{
    // The save button's measure, so that both capsules stand the same height side by side.
    return PrimaryActionButtonStyle::labelSize(ButtonMnemonics::drawnTitle(*this), m_icon, font())
        + QSize(2 * PrimaryActionButtonStyle::horizontalPadding + 12, 2 * PrimaryActionButtonStyle::verticalPadding + 12);
}

void CancelToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect().marginsRemoved(PrimaryActionButtonStyle::capsuleMargins));
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    const double fill = isDown() ? 0.16 : underMouse() ? 0.1 : 0.06;
    painter.fillPath(path, DesignTokens::withOpacity(DesignTokens::secondary(), fill));
    painter.setPen(QPen(DesignTokens::border(), 1));
    painter.drawPath(path);
    const QColor ink = isEnabled() ? DesignTokens::primary() : DesignTokens::tertiary();
    const QString title = ButtonMnemonics::drawnTitle(*this);
    const QSize label = PrimaryActionButtonStyle::labelSize(title, m_icon, font());
    double x = capsule.center().x() - label.width() / 2.0;
    const double iconWidth = double(SymbolIcon::edge(font()));
    SymbolIcon::paint(painter, QRectF(x, capsule.top(), iconWidth, capsule.height()), m_icon, font(), ink);
    x += iconWidth + PrimaryActionButtonStyle::iconGap;
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(QRectF(x, capsule.top(), capsule.right() - x, capsule.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
        title);
    // The focus shows as the focus ring round the capsule, where the keyboard brought it.
}
