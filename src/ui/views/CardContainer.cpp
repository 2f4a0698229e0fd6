// A titled card.
#include "ui/views/CardContainer.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVBoxLayout>

// Stacks header, divider and content in one column whose margins hold the shadow's room.
// paintEvent later reads the places the layout gave the header and divider and paints the band and
// the line there.
CardContainer::CardContainer(const QString& titleKey, const QString& icon, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);
    // The shadow falls 2 points down: one more point of room below than above.
    m_column->setContentsMargins(shadowMargin, shadowMargin - 1, shadowMargin, shadowMargin + 1);

    m_header = new QWidget;
    m_headerRow = new QHBoxLayout(m_header);
    m_headerRow->setSpacing(8);
    m_icon = new SymbolView(icon, { TextStyle::Body }, DesignTokens::accent());
    m_title = new StyledLabel(LocalizedStrings::text(titleKey), { TextStyle::Body, QFont::DemiBold },
        DesignTokens::primary());
    m_headerRow->addWidget(m_icon);
    m_headerRow->addWidget(m_title, 1);
    m_column->addWidget(m_header);

    // The divider is drawn by the card; this only keeps its line's room.
    m_divider = new QWidget;
    m_divider->setFixedHeight(1);
    m_column->addWidget(m_divider);

    m_contentFrame = new QVBoxLayout;
    m_contentFrame->setSpacing(0);
    m_contentFrame->addWidget(m_content);
    // Spare height goes to the content; the header and the divider keep theirs.
    m_column->addLayout(m_contentFrame, 1);
    // Comes last because it sets the margins of the header row and the content frame, which must
    // exist by then.
    setCompact(false);
}

CardContainer::CardContainer(const QString& titleKey, const QString& icon)
    : CardContainer(titleKey, icon, new QWidget)
{
    // Set only here, so contentLayout() is null for a card that was given its content.
    m_contentColumn = new QVBoxLayout(m_content);
    // The content frame already pads by 18 or 14; the layout's default margins would add to that.
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
}

void CardContainer::setCompact(bool compact)
{
    m_compact = compact;
    const int padding = contentPadding();
    const int headerVertical = compact ? compactHeaderVertical : regularHeaderVertical;
    m_headerRow->setContentsMargins(padding, headerVertical, padding, headerVertical);
    m_contentFrame->setContentsMargins(padding, padding, padding, padding);
    update();
}

int CardContainer::contentPadding() const
{
    return m_compact ? compactPadding : regularPadding;
}

QRectF CardContainer::cardRect() const
{
    // The margins are 3 left, 2 above, 3 right and 4 below: a widget of 200 by 100 holds a card of
    // 194 by 94 at (3, 2).
    const QMargins room = m_column->contentsMargins();
    return QRectF(rect().marginsRemoved(room));
}

void CardContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    // A soft shadow, black at 6 % in all, in a few widening rings shifted down.
    for (int step = shadowMargin; step >= 1; --step) {
        QPainterPath shadow;
        // At step 3 the ring reaches 3 out at the sides, 1 above and 4 below, which fits the
        // column's margins; at step 1 its top lies 1 inside the card, where the ground painted
        // next covers it.
        shadow.addRoundedRect(card.adjusted(-step, -step + 2, step, step + 1), cornerRadius + step, cornerRadius + step);
        // Each of the three rings gets int(255 * 0.06 / 3) = 5, and they add up where they
        // overlap, so the shadow fades outwards.
        painter.fillPath(shadow, DesignTokens::shadow(int(255 * 0.06 / shadowMargin)));
    }
    QPainterPath path;
    path.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(path, QGuiApplication::palette().color(QPalette::Base));

    painter.save();
    // Keeps the square corners of the band inside the card's rounded ones.
    painter.setClipPath(path);
    // QRect's bottom() is the last row inside, hence the + 1: a header at y 2 and 40 high ends at
    // 41, and 41 + 1 - 2 gives the full 40.
    const QRectF band(card.left(), card.top(), card.width(), m_header->geometry().bottom() + 1 - card.top());
    painter.fillRect(band, DesignTokens::withOpacity(DesignTokens::secondary(), 0.04));
    painter.fillRect(QRectF(card.left(), m_divider->y(), card.width(), 1), DesignTokens::border());
    // The clip has to go before the outline is drawn: the pen is centred on the path, and its
    // outer half would be cut off.
    painter.restore();

    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12), 1));
    painter.drawPath(path);
}
