// A related-document row.
#include "invoices/views/RelatedDocumentRow.h"

#include "invoices/views/InvoiceDetailSections.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// Lays out a badge, two texts and an optional chevron inside a button that paints its own tinted
// background. Whether the row has a target decides in one go if it is enabled, has the pointing
// hand and gets a chevron. The child widgets let mouse events through, so a press on a text or the
// badge reaches the button itself. The row data is kept in m_row because paintEvent() needs the
// tint long after the constructor has returned.
RelatedDocumentRow::RelatedDocumentRow(const InvoiceDetailRules::RelatedRow& row, QWidget* parent)
    : QAbstractButton(parent)
    , m_row(row)
{
    const QColor tint = InvoiceDetailSections::color(row.tint);
    setEnabled(row.target.has_value());
    if (row.target)
        setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 14, 14, 14);
    line->setSpacing(14);
    // Created without a parent, like the texts and the chevron; adding them to the layout
    // installed on this button makes them its children.
    auto* badge = new RoundedBox(9);
    badge->setFill(DesignTokens::withOpacity(tint, 0.12));
    badge->setFixedSize(36, 36);
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(new SymbolView(row.symbol, { TextStyle::Title3 }, tint), 0, Qt::AlignCenter);
    line->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new StyledLabel(row.title, { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary());
    title->setObjectName(QStringLiteral("title"));
    auto* subtitle = new StyledLabel(row.subtitle, { TextStyle::Caption }, DesignTokens::secondary());
    subtitle->setObjectName(QStringLiteral("subtitle"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // The stretch gives the texts all spare width, which keeps the chevron at the right edge.
    line->addLayout(texts, 1);
    if (row.target) {
        auto* chevron = new SymbolView(QStringLiteral("chevron.right"), { TextStyle::Caption, QFont::DemiBold },
            DesignTokens::tertiary());
        chevron->setObjectName(QStringLiteral("chevron"));
        line->addWidget(chevron);
    }
    // The labels keep their colours on an inert row.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Draws the whole background and leaves out the base class, which declares this method pure
// virtual. The contents are child widgets and paint themselves on top.
void RelatedDocumentRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = InvoiceDetailSections::color(m_row.tint);
    QPainterPath path;
    // A pen one unit wide is centred on the path, so half a unit is taken off each side. In a row
    // 300 wide the outline runs from 0.5 to 299.5 and its stroke fills 0 to 300 without being
    // clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const bool pressed = isDown();
    // The fill deepens from 0.06 at rest to 0.09 under the mouse and 0.12 while pressed. A
    // disabled row stays at 0.06 under the mouse, so it does not look clickable.
    painter.fillPath(path, DesignTokens::withOpacity(tint, pressed ? 0.12 : (underMouse() && isEnabled() ? 0.09 : 0.06)));
    painter.setPen(QPen(DesignTokens::withOpacity(tint, 0.18), 1));
    painter.drawPath(path);
}
