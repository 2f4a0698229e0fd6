// Drawing of the vote control.
#include "Pellaro/views/VoteButton.h"

#include "Pellaro/PellaroStrings.h"
#include "Pellaro/views/StatusBadge.h"

#include <QPainter>

// Draws a rounded box with a chevron above the vote count, and tints the box while the item counts
// as voted by the user. The constructor and later callers hand the item to setItem, which stores a
// copy and asks for a new layout and repaint; sizeHint and paintEvent then read that copy. Both
// use the same vertical spacing, so a change in one must be made in the other. Clicks change
// nothing here: a new vote shows only after another setItem.
VoteButton::VoteButton(const FeedbackItem& item, std::optional<QColor> accentColor, QWidget* parent)
    : QAbstractButton(parent)
    , m_accentColor(std::move(accentColor))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The host's focus ring shows the focus, round the rounded shape drawn here; the package names
    // the ring's property instead of linking the host, and draws no outline of its own.
    setProperty("focusRingRadius", cornerRadius);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setItem(item);
}

void VoteButton::setItem(const FeedbackItem& item)
{
    m_item = item;
    setAccessibleName(PellaroStrings::votesCountLabel(item.voteCount));
    // Announced as selected while the user votes for the wish.
    setAccessibleDescription(item.votedByMe ? PellaroStrings::text("fw.voted") : QString());
    // The count may have gained or lost a digit, as from 9 to 10, which changes sizeHint; a
    // repaint alone would keep the old width.
    updateGeometry();
    update();
}

QColor VoteButton::foreground() const
{
    return m_item.votedByMe ? PellaroLook::accent(m_accentColor, this) : palette().color(QPalette::WindowText);
}

QSize VoteButton::sizeHint() const
{
    QFont number = font();
    number.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(number);
    // Each digit is measured as a zero, so the width depends on the number of digits and not on
    // which they are: 117 and 980 give the same width.
    const int width = std::max(44, metrics.horizontalAdvance(QString(QString::number(m_item.voteCount).size(), QLatin1Char('0'))) + 16);
    // Two text lines, a gap of 1 and 6 above and below: with a line height of 16 that is 45.
    return { width, metrics.height() * 2 + 1 + 12 };
}

void VoteButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = PellaroLook::accent(m_accentColor, this);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole border inside
    // the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = accent;
    fill.setAlphaF(m_item.votedByMe ? 0.12f : 0.0f);
    QColor border = m_item.votedByMe ? accent : palette().color(QPalette::PlaceholderText);
    border.setAlphaF(m_item.votedByMe ? 0.5f : 0.3f);
    painter.setBrush(fill);
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(area, cornerRadius, cornerRadius);

    const QColor ink = foreground();
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QFontMetrics metrics(font());
    // The middle of the upper line: with a line height of 16 it is 14, the chevron spans 11.5 to
    // 16.5 and the number starts at 23.
    const double top = 6 + metrics.height() / 2.0;
    const double centre = width() / 2.0;
    // The chevron.
    painter.drawPolyline(QPolygonF { QPointF(centre - 5, top + 2.5), QPointF(centre, top - 2.5), QPointF(centre + 5, top + 2.5) });
    QFont number = font();
    number.setWeight(QFont::DemiBold);
    number.setStyleHint(QFont::Monospace);
    painter.setFont(number);
    painter.setPen(ink);
    painter.drawText(QRectF(0, 6 + metrics.height() + 1, width(), metrics.height()), Qt::AlignCenter, QString::number(m_item.voteCount));
}
