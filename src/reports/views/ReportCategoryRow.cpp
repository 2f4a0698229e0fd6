// The row of one expense category.
#include "reports/views/ReportCategoryRow.h"

#include "reports/ReportCategoryShare.h"
#include "reports/views/ReportStyle.h"

#include "company/ExpenseCategory.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Paints a category row by hand from texts that the constructor has already formatted. sizeHint,
// barTrack and paintEvent work with the same fonts and the same fixed distances (10 above and
// below, 34 for the symbol, 12 beside it, 20 for the chevron), so a change to one of them has to
// be made in the others too. The owner first builds its rows, then takes the largest countWidth
// and hands it back through setCountColumnWidth; barTrack and the percentage are placed from that
// width.
QFont categoryCaptionFont() { return ScaledFont::font(FontSpec(TextStyle::Caption, std::nullopt, true)); }

} // namespace

ReportCategoryRow::ReportCategoryRow(const FinancialReport::CategoryRow& row, double amount, double share,
    const QString& currencyCode, QWidget* parent)
    : QAbstractButton(parent)
    , m_name(row.displayName())
    , m_amount(ExpenseAmountFormatter::format(currencyCode, amount))
    , m_percent(ReportCategoryShare::percentText(share, DateFormatting::currentLocaleIdentifier()))
    , m_bar(std::clamp(share, 0.0, 1.0))
{
    // A row without a key and a key that no category knows both end up with the question mark
    // symbol.
    const std::optional<ExpenseCategory> category = row.key ? ExpenseCategory::fromRawValue(*row.key) : std::nullopt;
    m_symbol = category ? category->symbolName() : QStringLiteral("questionmark.square.dashed");
    m_count = LocalizedStrings::plural(QStringLiteral("%lld Belege"), double(row.expenses.size()));
    setText(m_name);
    // The amount and percentage are only painted, so they are put into the accessible name for
    // screen readers.
    setAccessibleName(m_name + QStringLiteral(", ") + m_amount + QStringLiteral(", ") + m_percent);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ReportCategoryRow::sizeHint() const
{
    const QFontMetrics name(ReportStyle::rowTitleFont());
    const QFontMetrics caption(categoryCaptionFont());
    // The height follows the taller of symbol and text block. With a name of 20 and a caption of
    // 15 the text needs 20 + 6 + 15 = 41, which makes 61; with small fonts the 34 of the symbol
    // decide, which makes 54.
    return { 360, 10 + std::max(34, name.height() + 6 + caption.height()) + 10 };
}

QSize ReportCategoryRow::minimumSizeHint() const
{
    return { 200, sizeHint().height() };
}

int ReportCategoryRow::countWidth() const
{
    return QFontMetrics(categoryCaptionFont()).horizontalAdvance(m_count);
}

void ReportCategoryRow::setCountColumnWidth(int width)
{
    m_countColumn = width;
    // A repaint is enough, since neither size hint depends on the column.
    update();
}

QRectF ReportCategoryRow::barTrack() const
{
    const QRect inner = rect().adjusted(0, 10, 0, -10);
    const QFontMetrics name(ReportStyle::rowTitleFont());
    const QFontMetrics caption(categoryCaptionFont());
    const int left = inner.left() + 34 + 12;
    const int right = inner.right() - 20;
    const int top = inner.center().y() - (name.height() + 6 + caption.height()) / 2;
    const int lineTop = top + name.height() + 6;
    // Until a column width is set m_countColumn is 0 and the row's own count decides; a width set
    // too small cannot cut the count off either.
    const int countColumn = std::max(countWidth(), m_countColumn);
    const int percentWidth = std::max(36, caption.horizontalAdvance(m_percent));
    const int barRight = right - countColumn - 8 - percentWidth - 8;
    // For a row 360 wide, left is 46 and right is 359 - 20 = 339. With a count column of 60 and a
    // percentage of 36 the bar ends at 339 - 60 - 8 - 36 - 8 = 227 and is 181 wide. In a very
    // narrow row it keeps a width of 10.
    return QRectF(left, lineTop + caption.height() / 2.0 - 2, std::max(10, barRight - left), 4);
}

void ReportCategoryRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect inner = rect().adjusted(0, 10, 0, -10);
    const QRectF circle(inner.left(), inner.center().y() - 17, 34, 34);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::accent(), 0.1));
    painter.drawEllipse(circle);
    const QIcon icon = SymbolIcon::icon(m_symbol);
    icon.paint(&painter, circle.adjusted(9, 9, -9, -9).toRect());

    const QFontMetrics name(ReportStyle::rowTitleFont());
    const QFontMetrics amount(ReportStyle::rowAmountFont());
    const QFontMetrics caption(categoryCaptionFont());
    const int left = inner.left() + 34 + 12;
    const int right = inner.right() - 20;
    const int top = inner.center().y() - (name.height() + 6 + caption.height()) / 2;
    const int amountWidth = amount.horizontalAdvance(m_amount);
    painter.setFont(ReportStyle::rowTitleFont());
    painter.setPen(DesignTokens::primary());
    // A text drawn at a point stands with its baseline there, hence the added ascent. The name
    // gives way to the amount, which is never elided.
    painter.drawText(QPoint(left, top + name.ascent()), name.elidedText(m_name, Qt::ElideRight, std::max(10, right - left - amountWidth - 8)));
    painter.setFont(ReportStyle::rowAmountFont());
    painter.drawText(QRect(right - amountWidth, top, amountWidth, name.height()), Qt::AlignRight | Qt::AlignVCenter, m_amount);

    const int lineTop = top + name.height() + 6;
    const int countWidth = caption.horizontalAdvance(m_count);
    const int countColumn = std::max(countWidth, m_countColumn);
    const int percentWidth = std::max(36, caption.horizontalAdvance(m_percent));
    const QRectF track = barTrack();
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 2, 2);
    painter.fillPath(trackPath, DesignTokens::withOpacity(DesignTokens::primary(), 0.08));
    QPainterPath fill;
    fill.addRoundedRect(QRectF(track.left(), track.top(), track.width() * m_bar, track.height()), 2, 2);
    painter.fillPath(fill, DesignTokens::accent());
    painter.setFont(categoryCaptionFont());
    painter.setPen(DesignTokens::secondary());
    // The percentage stands right of the bar, the counts of all rows in one column after it.
    painter.drawText(QRect(right - countColumn - 8 - percentWidth, lineTop, percentWidth, caption.height()),
        Qt::AlignRight | Qt::AlignVCenter, m_percent);
    painter.drawText(QRect(right - countWidth, lineTop, countWidth, caption.height()), Qt::AlignRight | Qt::AlignVCenter, m_count);

    painter.setPen(QPen(DesignTokens::tertiary(), 1.6));
    const QPointF tip(inner.right() - 4, inner.center().y());
    painter.drawLine(tip + QPointF(-4, -5), tip);
    painter.drawLine(tip + QPointF(-4, 5), tip);
}
