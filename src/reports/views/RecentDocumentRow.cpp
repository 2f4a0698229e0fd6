// The rows of the dashboard's and the reports' lists.
#include "reports/views/RecentDocumentRow.h"

#include "company/ExpenseCategory.h"
#include "company/ExpensePaymentMethod.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/ExpensePaymentState.h"
#include "expenses/views/ExpenseColors.h"
#include "model/Expense.h"
#include "reports/views/ReportStyle.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The two paddings are shared by sizeHint, which adds the vertical one twice, and paintEvent,
// which insets by both, so reserved height and drawn area stay in step.
constexpr double horizontalPadding = 14;
constexpr double verticalPadding = 12;
// The least width of the amount column in the side-by-side layout; a longer text widens it up to
// the cap set in paintEvent.
constexpr double trailingWidth = 100;

QFont rowTitle() { return ReportStyle::sizedFont(13, QFont::DemiBold, true); }
QFont nameTitle() { return ReportStyle::sizedFont(13, QFont::DemiBold); }
QFont subrowTitle() { return ReportStyle::sizedFont(12, QFont::Normal); }
QFont amountFont() { return ReportStyle::sizedFont(13, QFont::Bold); }
QFont dateFont() { return ReportStyle::sizedFont(11, QFont::Normal); }

// Measuring and drawing the badge both go through this font, so the extra letter spacing is
// already part of the badge's computed width.
QFont badgeFont()
{
    QFont font = ReportStyle::sizedFont(10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    return font;
}

// The null test has to come first, since the other calls go through the pointer. These are the
// same conditions liveResults puts on a fetched record.
bool isLiveExpense(const Expense* expense)
{
    return expense && !expense->isDeleted() && expense->managedObjectContext() && expense->isValid();
}

} // namespace

RecentDocumentRow::RecentDocumentRow(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // With a fixed vertical policy the layout gives the row exactly the height of sizeHint, which
    // is why a change of layout has to call updateGeometry.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // The title keeps one line: a long document number is cut in the middle, a name at its end.
    setProperty("cutsTextByDesign", true);
}

void RecentDocumentRow::setContent(const QString& title, const QString& subtitle, const QString& amount,
    const QString& status, const QColor& statusColor, const QString& date)
{
    m_title = title;
    m_subtitle = subtitle;
    m_amount = amount;
    m_status = status;
    m_statusColor = statusColor;
    m_date = date;
    // Painting reads the stored fields; the button's own text and the accessible name are set for
    // whoever asks the widget instead of looking at it.
    setText(title);
    setAccessibleName(title + QStringLiteral(", ") + amount + QStringLiteral(", ") + status);
    updateGeometry();
    update();
}

// Decides without changing a row; setStacked applies the result. A factor of exactly 1.0 keeps the
// side-by-side layout even in a compact window.
bool RecentDocumentRow::usesStackedLayout(bool compact, double textSizeFactor)
{
    return compact && textSizeFactor > 1.0;
}

void RecentDocumentRow::setStacked(bool stacked)
{
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    updateGeometry();
    update();
}

QString RecentDocumentRow::fittedTitle(const QString& title, double width, QFont* font)
{
    QFont fitted = rowTitle();
    const double full = fitted.pointSizeF();
    // Tries five sizes in steps of 5 %: a full size of 20 gives 20, 19, 18, 17 and 16. The 0.001
    // keeps rounding in the repeated subtraction from dropping the last step. If none fits, the
    // font stays at the smallest.
    for (double size = full; size >= full * 0.8 - 0.001; size -= full * 0.05) {
        fitted.setPointSizeF(size);
        if (QFontMetricsF(fitted).horizontalAdvance(title) <= width)
            break;
    }
    // The text was measured at this size, so a caller that draws it needs the font as well.
    if (font)
        *font = fitted;
    return QFontMetricsF(fitted).elidedText(title, Qt::ElideMiddle, width);
}

// This is the size before any shrinking. sizeHint measures with it, so the row's height doesn't
// depend on how long the title is.
QFont RecentDocumentRow::titleFont() const
{
    return m_nameTitle ? nameTitle() : rowTitle();
}

QSize RecentDocumentRow::sizeHint() const
{
    const QFontMetrics title(titleFont());
    const QFontMetrics subtitle(subrowTitle());
    const QFontMetrics amount(amountFont());
    const QFontMetrics date(dateFont());
    const QFontMetrics badge(badgeFont());
    int content = 0;
    if (m_stacked) {
        // Mirrors the stacked branch of paintEvent: two lines and the badge, 4 apart, the badge
        // with 8 of inner height. A changed gap there has to change here too, or the badge leaves
        // the padding.
        content = std::max(title.height(), amount.height()) + 4 + std::max(subtitle.height(), date.height()) + 4
            + badge.height() + 8;
    } else {
        // The strip's 36 is the lower bound, so with small type the row is 36 + 2 × 12 = 60 high.
        content = std::max({ 36, title.height() + 3 + subtitle.height(), amount.height() + 3 + date.height() });
    }
    return { 320, int(content + 2 * verticalPadding) };
}

// The small width lets a layout squeeze the row below its preferred 320, while the height is never
// given up.
QSize RecentDocumentRow::minimumSizeHint() const
{
    return { 10, sizeHint().height() };
}

void RecentDocumentRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RecentDocumentRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RecentDocumentRow::paintEvent(QPaintEvent*)
{
    // A row without content paints nothing but keeps its place, as sizeHint doesn't ask for
    // content.
    if (!hasContent())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(rect());
    if (m_hovered) {
        QPainterPath background;
        background.addRoundedRect(row, 10, 10);
        painter.fillPath(background, DesignTokens::withOpacity(DesignTokens::primary(), 0.03));
    }
    const QRectF inner = row.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);

    // The status strip: 36 high in the middle, or the row's full height when stacked.
    const QRectF strip = m_stacked ? QRectF(inner.left(), inner.top(), 4, inner.height())
                                   : QRectF(inner.left(), inner.center().y() - 18, 4, 36);
    QLinearGradient stripFill(strip.topLeft(), strip.bottomLeft());
    stripFill.setColorAt(0, m_statusColor.lighter(115));
    stripFill.setColorAt(1, m_statusColor);
    QPainterPath stripPath;
    stripPath.addRoundedRect(strip, 2, 2);
    painter.fillPath(stripPath, stripFill);

    const QFontMetricsF subtitle(subrowTitle());
    const QFontMetricsF amount(amountFont());
    const QFontMetricsF date(dateFont());
    const QFont badge = badgeFont();
    const QFontMetricsF badgeMetrics(badge);
    // Upper-cased before measuring, because capitals are usually wider and the badge is sized to
    // this text: 10 free on either side, 4 above and below.
    const QString badgeText = m_status.toUpper();
    const QSizeF badgeSize(badgeMetrics.horizontalAdvance(badgeText) + 20, badgeMetrics.height() + 8);
    const auto drawBadge = [&](const QPointF& topLeft) {
        const QRectF chip(topLeft, badgeSize);
        QPainterPath capsule;
        capsule.addRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        painter.fillPath(capsule, DesignTokens::withOpacity(m_statusColor, 0.12));
        painter.setFont(badge);
        painter.setPen(m_statusColor);
        painter.drawText(chip, Qt::AlignCenter, badgeText);
    };
    const double left = strip.right() + 14;
    // shownTitle writes the chosen font here, so it has to run before titleMetrics is built and
    // before the title is drawn.
    QFont fitted;
    const auto shownTitle = [this, &fitted](double width) {
        if (!m_nameTitle)
            return fittedTitle(m_title, width, &fitted);
        fitted = nameTitle();
        return QFontMetricsF(fitted).elidedText(m_title, Qt::ElideRight, width);
    };

    // This branch doesn't look at m_statusLine: a stacked expense row shows its status as a badge,
    // and its empty date leaves the subtitle more room.
    if (m_stacked) {
        const double amountWidth = amount.horizontalAdvance(m_amount);
        const double dateWidth = date.horizontalAdvance(m_date);
        // The amount takes its full width first and the title gets the rest. In a row 346 wide,
        // left is 32 and the inner right edge 332, so an amount of 80 leaves 332 - 32 - 80 - 8 =
        // 212.
        const QString title = shownTitle(std::max(10.0, inner.right() - left - amountWidth - 8));
        const QFontMetricsF titleMetrics(fitted);
        const double firstLine = std::max(titleMetrics.height(), amount.height());
        painter.setFont(fitted);
        painter.setPen(DesignTokens::primary());
        painter.drawText(QPointF(left, inner.top() + titleMetrics.ascent()), title);
        painter.setFont(amountFont());
        painter.drawText(QPointF(inner.right() - amountWidth, inner.top() + amount.ascent()), m_amount);
        const double second = inner.top() + firstLine + 4;
        painter.setFont(subrowTitle());
        painter.setPen(DesignTokens::secondary());
        painter.drawText(QPointF(left, second + subtitle.ascent()),
            subtitle.elidedText(m_subtitle, Qt::ElideRight, std::max(10.0, inner.right() - left - dateWidth - 8)));
        painter.setFont(dateFont());
        painter.setPen(DesignTokens::tertiary());
        painter.drawText(QPointF(inner.right() - dateWidth, second + date.ascent()), m_date);
        drawBadge(QPointF(left, second + std::max(subtitle.height(), date.height()) + 4));
        return;
    }

    const QString second = m_statusLine ? m_status : m_date;
    // The column grows with its longer text, but not past half the space right of the strip, nor
    // below 100. With 300 to share, an amount of 180 gets 150 and is cut; with 160 to share, the
    // cap is 100 rather than 80.
    const double trailing = std::min(std::max({ trailingWidth, amount.horizontalAdvance(m_amount), date.horizontalAdvance(second) }),
        std::max(trailingWidth, (inner.right() - left) / 2));
    // Reserves the badge and a gap of 14, so the text ends before the place where drawBadge puts
    // it further down.
    const double badgeWidth = m_statusLine ? 0 : badgeSize.width() + 14;
    const double textWidth = std::max(10.0, inner.right() - trailing - 14 - badgeWidth - left);
    const QString title = shownTitle(textWidth);
    const QFontMetricsF titleMetrics(fitted);
    const double textHeight = titleMetrics.height() + 3 + subtitle.height();
    const double textTop = inner.center().y() - textHeight / 2;
    painter.setFont(fitted);
    painter.setPen(DesignTokens::primary());
    painter.drawText(QPointF(left, textTop + titleMetrics.ascent()), title);
    painter.setFont(subrowTitle());
    painter.setPen(DesignTokens::secondary());
    painter.drawText(QPointF(left, textTop + titleMetrics.height() + 3 + subtitle.ascent()),
        subtitle.elidedText(m_subtitle, Qt::ElideRight, textWidth));

    if (!m_statusLine)
        drawBadge(QPointF(inner.right() - trailing - 14 - badgeSize.width(), inner.center().y() - badgeSize.height() / 2));

    const double trailingHeight = amount.height() + 3 + date.height();
    const double trailingTop = inner.center().y() - trailingHeight / 2;
    painter.setFont(amountFont());
    painter.setPen(DesignTokens::primary());
    painter.drawText(QRectF(inner.right() - trailing, trailingTop, trailing, amount.height()), Qt::AlignRight | Qt::AlignVCenter,
        amount.elidedText(m_amount, Qt::ElideRight, trailing));
    painter.setFont(dateFont());
    painter.setPen(m_statusLine ? m_statusColor : DesignTokens::tertiary());
    // Cut on the left, so a status or date too long for the column keeps its end.
    painter.drawText(QRectF(inner.right() - trailing, trailingTop + amount.height() + 3, trailing, date.height()),
        Qt::AlignRight | Qt::AlignVCenter, date.elidedText(second, Qt::ElideLeft, trailing));
}

OpenExpenseRow::OpenExpenseRow(Expense* expense, const QString& baseCurrencyCode, QWidget* parent)
    : RecentDocumentRow(parent)
    , m_expense(expense)
    , m_currency(baseCurrencyCode)
{
    // Both flags shape the painting, not the texts. Those stay empty until refresh is called, as
    // the constructor doesn't read the expense.
    setStatusLine(true);
    setNameTitle(true);
}

// Checked anew on each call, so an expense deleted after construction comes back as null.
Expense* OpenExpenseRow::expense() const
{
    return isLiveExpense(m_expense) ? m_expense : nullptr;
}

bool OpenExpenseRow::hasContent() const
{
    return isLiveExpense(m_expense);
}

void OpenExpenseRow::refresh(const Date& now)
{
    // The old texts stay stored, but hasContent now fails, so the repaint clears the row.
    if (!isLiveExpense(m_expense)) {
        update();
        return;
    }
    const Expense& expense = *m_expense;
    const ExpensePaymentState state = ExpenseDisplay::paymentState(expense, now);
    // Parts that are missing or unknown are left out, and join puts the dot between existing ones:
    // number and category read "12 · Travel", a single part stands without a dot.
    QStringList second;
    if (const std::optional<QString> number = ExpenseDisplay::displayNumber(expense))
        second.append(*number);
    if (const std::optional<QString> key = expense.categoryKey()) {
        if (const std::optional<ExpenseCategory> category = ExpenseCategory::fromRawValue(*key))
            second.append(category->localizedName());
    }
    std::optional<ExpensePaymentMethod> method;
    if (const std::optional<QString> raw = expense.paymentMethodRaw())
        method = ExpensePaymentMethod::fromRawValue(*raw);
    // The texts are stored as strings, so later changes to the expense, or a payment state that
    // moves with time, show after the next refresh. The date is empty because the status takes its
    // line.
    setContent(ExpenseDisplay::displayTitle(expense), second.join(QStringLiteral(" \u00B7 ")),
        ExpenseDisplay::formattedGross(expense, m_currency), state.text(method), ExpenseColors::color(state.color()), QString());
}
