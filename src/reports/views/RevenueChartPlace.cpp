// The card that holds the income-and-expense chart.
#include "reports/views/RevenueChartPlace.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>
#include <QPainterPath>

// Paints a card with a title, a subtitle and a centred placeholder text. The constructor keeps its
// arguments and takes over the points by move; paintEvent reads only the title and the subtitle,
// while the points and the expenses flag wait behind their accessors. The vertical policy is
// fixed, so the card's height comes from the size hints.
RevenueChartPlace::RevenueChartPlace(const QString& title, const QString& subtitle, QList<IncomeExpensePoint> points,
    bool showsExpenses, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_points(std::move(points))
    , m_showsExpenses(showsExpenses)
{
    setObjectName(QStringLiteral("revenueChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void RevenueChartPlace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the edges in by half a pixel puts the 1-pixel outline on pixel centres, so it stays
    // sharp and inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 14, 14);
    painter.fillPath(path, palette().base());
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::primary(), 0.06), 1));
    painter.drawPath(path);

    const QFont titleFont = ScaledFont::font(FontSpec(TextStyle::Headline, QFont::DemiBold));
    const QFont captionFont = ScaledFont::font(FontSpec(TextStyle::Caption));
    const QFontMetrics titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(DesignTokens::primary());
    painter.drawText(QPointF(card.left() + 16, card.top() + 14 + titleMetrics.ascent()), m_title);
    painter.setFont(captionFont);
    painter.setPen(DesignTokens::secondary());
    const QFontMetrics captionMetrics(captionFont);
    // One title line plus 2 pixels separates the two baselines' lines, whatever the font scale.
    painter.drawText(QPointF(card.left() + 16, card.top() + 14 + titleMetrics.height() + 2 + captionMetrics.ascent()), m_subtitle);
    painter.drawText(card.adjusted(16, 40, -16, -16), Qt::AlignCenter,
        LocalizedStrings::text(QStringLiteral("dashboard.chart.placeholder")));
}
