// The title of the calendar popover.
#include "ui/views/CalendarTitleButton.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// Shared by sizeHint and paintEvent, so the measured width and the drawn positions stay in step.
constexpr double horizontalPadding = 5;
constexpr double verticalPadding = 3;
constexpr double gap = 5;

QFont titleFont()
{
    return ScaledFont::font({ TextStyle::Headline });
}

QFont chevronFont()
{
    return ScaledFont::font({ TextStyle::Caption, QFont::DemiBold });
}
} // namespace

CalendarTitleButton::CalendarTitleButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Tab passes the button by, and a click leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleDescription(LocalizedStrings::text(QStringLiteral("calendar.chooseMonth")));
}

void CalendarTitleButton::setTitle(const QString& title)
{
    setText(title);
    setAccessibleName(title);
    // With the fixed size policy the hint is the exact size, and it depends on the title.
    updateGeometry();
    update();
}

void CalendarTitleButton::setChevronTurned(bool turned)
{
    m_turned = turned;
    // A repaint is enough: sizeHint does not read the turn.
    update();
}

QSize CalendarTitleButton::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    // A title 80.3 wide with a chevron of 12 gives 80.3 + 5 + 12 + 10 = 107.3, rounded up to 108
    // so that nothing is cut off.
    const double width = metrics.horizontalAdvance(text()) + gap + SymbolIcon::edge(chevronFont()) + 2 * horizontalPadding;
    return { int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * verticalPadding)) };
}

void CalendarTitleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF content = QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    painter.setFont(titleFont());
    painter.setPen(DesignTokens::primary());
    const double textWidth = QFontMetricsF(titleFont()).horizontalAdvance(text());
    // The extra point gives rounding some slack and stays inside the gap of 5 before the chevron.
    painter.drawText(QRectF(content.left(), content.top(), textWidth + 1, content.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    const double chevron = SymbolIcon::edge(chevronFont());
    SymbolIcon::paint(painter, QRectF(content.left() + textWidth + gap, content.top(), chevron, content.height()),
        QStringLiteral("chevron.down"), chevronFont(), DesignTokens::secondary(), m_turned ? 180 : 0);
}
