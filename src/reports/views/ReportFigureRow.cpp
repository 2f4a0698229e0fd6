// A figure row of the reports screen.
#include "reports/views/ReportFigureRow.h"

#include "reports/views/ReportStyle.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>
#include <QPainterPath>

using ReportStyle::rowAmountFont;
using ReportStyle::rowCaptionFont;
using ReportStyle::rowTitleFont;

// Paints a figure row from fixed texts: a coloured bar at the left, title over subtitle, the
// amount at the right and a chevron at the edge. Both size hints and paintEvent measure with the
// same three ReportStyle fonts, so the room asked for matches what is drawn. The row does nothing
// on a click itself; its owner connects the button's clicked signal.
ReportFigureRow::ReportFigureRow(
    const QString& title, const QString& subtitle, const QString& amount, const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_amount(amount)
    , m_color(color)
{
    setText(title);
    setAccessibleName(title + QStringLiteral(", ") + subtitle + QStringLiteral(", ") + amount);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ReportFigureRow::sizeHint() const
{
    const QFontMetrics title(rowTitleFont());
    const QFontMetrics subtitle(rowCaptionFont());
    const QFontMetrics amount(rowAmountFont());
    // The subtitle does not count towards the width, so a long one is elided. With a title of 100
    // and an amount of 60 the hint is 212 wide, and paintEvent then leaves 212 - 16 - 60 - 12 - 16
    // = 108 for the title, enough to show it in full.
    return { 4 + 12 + title.horizontalAdvance(m_title) + 12 + amount.horizontalAdvance(m_amount) + 24,
        std::max(32, title.height() + 2 + subtitle.height()) + 4 };
}

QSize ReportFigureRow::minimumSizeHint() const
{
    return { 120, sizeHint().height() };
}

void ReportFigureRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect inner = rect().adjusted(0, 2, 0, -2);
    QLinearGradient gradient(0, inner.top(), 0, inner.bottom());
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(1, DesignTokens::withOpacity(m_color, 0.7));
    QPainterPath bar;
    bar.addRoundedRect(QRectF(inner.left(), inner.center().y() - 16, 4, 32), 2, 2);
    painter.fillPath(bar, gradient);

    const QFontMetrics title(rowTitleFont());
    const QFontMetrics subtitle(rowCaptionFont());
    const QFontMetrics amount(rowAmountFont());
    const int amountWidth = amount.horizontalAdvance(m_amount);
    const int textLeft = inner.left() + 16;
    const int chevronWidth = 16;
    // The amount keeps its full width and the texts share what is left, at least 10 so that
    // eliding still has a positive width.
    const int textWidth = std::max(10, inner.width() - 16 - amountWidth - 12 - chevronWidth);
    const int top = inner.center().y() - (title.height() + 2 + subtitle.height()) / 2;
    painter.setFont(rowTitleFont());
    painter.setPen(DesignTokens::primary());
    painter.drawText(QPoint(textLeft, top + title.ascent()), title.elidedText(m_title, Qt::ElideRight, textWidth));
    painter.setFont(rowCaptionFont());
    painter.setPen(DesignTokens::secondary());
    painter.drawText(QPoint(textLeft, top + title.height() + 2 + subtitle.ascent()),
        subtitle.elidedText(m_subtitle, Qt::ElideRight, textWidth));
    painter.setFont(rowAmountFont());
    painter.setPen(DesignTokens::primary());
    // The rectangle is 4 wider than the measured amount and grows to the left, so the right edge
    // stays in front of the chevron.
    painter.drawText(QRect(inner.right() - chevronWidth - amountWidth - 4, inner.top(), amountWidth + 4, inner.height()),
        Qt::AlignRight | Qt::AlignVCenter, m_amount);
    painter.setPen(QPen(DesignTokens::tertiary(), 1.6));
    const QPointF tip(inner.right() - 4, inner.center().y());
    painter.drawLine(tip + QPointF(-4, -5), tip);
    painter.drawLine(tip + QPointF(-4, 5), tip);
}
