// The row treatment of the document lists.
#include "ui/views/DocumentListRowModifier.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QWidget>

// Gives an existing row widget its hover treatment through an event filter, with no subclass
// needed. Enter and leave events flip the hovered flag and start the spring, each value the spring
// reports repaints the row, and the row's paint event then draws the highlight at that strength.
// The row's layout must be set beforehand, since margins are widened only on a layout that exists.
DocumentListRowModifier::DocumentListRowModifier(QWidget* row, int verticalPadding)
    : QObject(row)
    , m_row(row)
    , m_hover(false, this)
{
    // The row's content keeps the overhang free on both sides, so the highlight can reach beyond it.
    if (QLayout* layout = row->layout()) {
        const QMargins margins = layout->contentsMargins();
        layout->setContentsMargins(margins.left() + highlightOverhang, margins.top() + verticalPadding,
            margins.right() + highlightOverhang, margins.bottom() + verticalPadding);
    }
    row->setAttribute(Qt::WA_Hover);
    row->installEventFilter(this);
    connect(&m_hover, &AnimatedProgress::valueChanged, row, qOverload<>(&QWidget::update));
}

bool DocumentListRowModifier::showsHighlight() const
{
    return m_hovered && m_row && m_row->isEnabled();
}

void DocumentListRowModifier::paintHighlight(QPainter& painter, const QRectF& contentRect, double strength)
{
    if (strength <= 0)
        return;
    const QRectF area = contentRect.adjusted(-highlightOverhang, 0, highlightOverhang, 0);
    FieldFrame::paintRoundedRect(painter, area, cornerRadius,
        DesignTokens::withOpacity(DesignTokens::primary(), 0.05 * strength), Qt::transparent, 0);
}

bool DocumentListRowModifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            // With hover events enabled, one pointer entry can arrive as both Enter and
            // HoverEnter; the flag lets only the first start the spring.
            if (!m_hovered) {
                m_hovered = true;
                m_hover.animateTo(true, SpringAnimation::quickSpring());
            }
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            if (m_hovered) {
                m_hovered = false;
                m_hover.animateTo(false, SpringAnimation::quickSpring());
            }
            break;
        case QEvent::Paint:
            // Painted before the row's own painting, so the content lies on top.
            if (m_row->isEnabled()) {
                // This painter ends with the block, before the row opens its own, as a widget
                // takes one active painter at a time.
                QPainter painter(m_row);
                // In a row 300 wide the content runs from 8 to 292, and paintHighlight widens that
                // back to 0 to 300.
                paintHighlight(painter, QRectF(m_row->rect()).adjusted(highlightOverhang, 0, -highlightOverhang, 0),
                    m_hover.value());
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

DocumentListRowModifier* documentListRow(QWidget* row, int verticalPadding)
{
    return new DocumentListRowModifier(row, verticalPadding);
}
