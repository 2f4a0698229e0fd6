// The plain face of a dashboard row.
#include "reports/views/DocumentRowPlace.h"

#include "reports/views/ReportStyle.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>
#include <QPainterPath>

using ReportStyle::rowAmountFont;
using ReportStyle::rowCaptionFont;
using ReportStyle::rowTitleFont;

// Paints one clickable row by hand from six stored values, without child widgets. setContent
// stores them and asks for a new layout and a repaint, sizeHint derives the row's height from the
// two line heights, and paintEvent places the text with the same paddings and gaps. A vertical
// distance changed in one of those two has to change in the other as well.
DocumentRowPlace::DocumentRowPlace(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Replaces all six values together, so a row can be filled again for another record. The button's
// own text is set too, but paintEvent draws from the members.
void DocumentRowPlace::setContent(const QString& title, const QString& subtitle, const QString& amount,
    const QString& status, const QColor& statusColor, const QString& date)
{
    m_title = title;
    m_subtitle = subtitle;
    m_amount = amount;
    m_status = status;
    m_statusColor = statusColor;
    m_date = date;
    setText(title);
    setAccessibleName(title + QStringLiteral(", ") + amount + QStringLiteral(", ") + status);
    updateGeometry();
    update();
}

QSize DocumentRowPlace::sizeHint() const
{
    const QFontMetrics title(rowTitleFont());
    const QFontMetrics caption(rowCaptionFont());
    // With a title line of 18 and a caption line of 14 the row is 10 + 18 + 2 + 14 + 10 = 54 high.
    return { 320, 10 + title.height() + 2 + caption.height() + 10 };
}

QSize DocumentRowPlace::minimumSizeHint() const
{
    // The width may shrink because title and subtitle are elided; a lower height would cut the
    // second line.
    return { 10, sizeHint().height() };
}

void DocumentRowPlace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse())
        painter.fillRect(rect(), DesignTokens::withOpacity(DesignTokens::primary(), 0.03));
    const QFontMetrics title(rowTitleFont());
    const QFontMetrics caption(rowCaptionFont());
    const QFontMetrics amount(rowAmountFont());
    const QRect inner = rect().adjusted(14, 10, -14, -10);

    // Amount and date are never elided, so the wider of them sets this column; the extra 12 keep
    // it off the status.
    const int rightWidth = std::max(amount.horizontalAdvance(m_amount), caption.horizontalAdvance(m_date)) + 12;
    const int statusWidth = caption.horizontalAdvance(m_status) + 16;
    // A row 320 wide has 292 inside: with 72 for the right column and 56 for the status, 152
    // remain for the title. The floor of 10 keeps the width positive in a very narrow row.
    const int textWidth = std::max(10, inner.width() - rightWidth - statusWidth - 12);

    painter.setFont(rowTitleFont());
    painter.setPen(DesignTokens::primary());
    painter.drawText(QPoint(inner.left(), inner.top() + title.ascent()), title.elidedText(m_title, Qt::ElideRight, textWidth));
    painter.setFont(rowCaptionFont());
    painter.setPen(DesignTokens::secondary());
    painter.drawText(QPoint(inner.left(), inner.top() + title.height() + 2 + caption.ascent()),
        caption.elidedText(m_subtitle, Qt::ElideRight, textWidth));

    // The 16 added to the status width leave 8 on either side of its text, and a radius of half
    // the height makes the ends round.
    const QRectF chip(inner.right() - rightWidth - statusWidth, inner.center().y() - caption.height() / 2.0 - 2, statusWidth,
        caption.height() + 4);
    QPainterPath capsule;
    capsule.addRoundedRect(chip, chip.height() / 2, chip.height() / 2);
    painter.fillPath(capsule, DesignTokens::withOpacity(m_statusColor, 0.12));
    painter.setPen(m_statusColor);
    painter.drawText(chip, Qt::AlignCenter, m_status);

    painter.setFont(rowAmountFont());
    painter.setPen(DesignTokens::primary());
    painter.drawText(QRect(inner.right() - rightWidth, inner.top(), rightWidth, amount.height()), Qt::AlignRight | Qt::AlignVCenter, m_amount);
    painter.setFont(rowCaptionFont());
    painter.setPen(DesignTokens::secondary());
    painter.drawText(QRect(inner.right() - rightWidth, inner.top() + title.height() + 2, rightWidth, caption.height()),
        Qt::AlignRight | Qt::AlignVCenter, m_date);
}
