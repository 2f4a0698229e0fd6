// Status capsules, unread dots and the unread counter.
#include "Pellaro/views/StatusBadge.h"

#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/PellaroStrings.h"

#include <QPainter>
#include <QPainterPath>

namespace PellaroLook {

// A colour that is set but invalid counts as none. The widget is read only in that case, but must
// not be null then. The result is a snapshot: callers that keep it don't follow a later palette
// change.
QColor accent(const std::optional<QColor>& configured, const QWidget* widget)
{
    if (configured && configured->isValid())
        return *configured;
    return widget->palette().color(QPalette::Highlight);
}

} // namespace PellaroLook

namespace {

QFont smallerFont(const QWidget* widget, double factor, int weight)
{
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

// Text and colour are fixed here, so an item whose status changes needs a new badge.
Pellaro::StatusBadge::StatusBadge(FeedbackStatus status, FeedbackKind kind, QWidget* parent)
    : QWidget(parent)
{
    // Without a key m_text stays empty, and that emptiness is what the hiding, sizeHint and
    // paintEvent go by.
    if (const std::optional<QString> key = labelKey(status, kind))
        m_text = PellaroStrings::text(*key);
    m_color = color(status, palette());
    setFont(smallerFont(this, 0.85, QFont::Medium));
    setAccessibleName(m_text);
    // Without a label the badge takes no space.
    if (m_text.isEmpty())
        hide();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A pending bug and an open bug share one label, while an open wish has none, and neither has an
// unknown status. The switch has no default, so a compiler that checks enum switches can point out
// a status that was added but not handled; at run time it would get no badge.
std::optional<QString> Pellaro::StatusBadge::labelKey(FeedbackStatus status, FeedbackKind kind)
{
    const bool bug = kind == FeedbackKind::bug;
    switch (status) {
    case FeedbackStatus::pending:
        return bug ? QStringLiteral("fw.status.bug.open") : QStringLiteral("fw.status.pending");
    case FeedbackStatus::open:
        if (bug)
            return QStringLiteral("fw.status.bug.open");
        return std::nullopt;
    case FeedbackStatus::planned:
        return bug ? QStringLiteral("fw.status.bug.confirmed") : QStringLiteral("fw.status.planned");
    case FeedbackStatus::inProgress:
        return QStringLiteral("fw.status.in_progress");
    case FeedbackStatus::done:
        return bug ? QStringLiteral("fw.status.bug.fixed") : QStringLiteral("fw.status.done");
    case FeedbackStatus::declined:
        return bug ? QStringLiteral("fw.status.bug.declined") : QStringLiteral("fw.status.declined");
    case FeedbackStatus::unknown:
        break;
    }
    return std::nullopt;
}

// Independent of the kind. A pending bug therefore reads like an open one but has its own fixed
// colour, while the open one takes the palette's muted placeholder colour.
QColor Pellaro::StatusBadge::color(FeedbackStatus status, const QPalette& palette)
{
    switch (status) {
    case FeedbackStatus::pending:
        return QColor(0xE0, 0x7A, 0x00);
    case FeedbackStatus::planned:
        return QColor(0x1E, 0x6F, 0xD9);
    case FeedbackStatus::inProgress:
        return QColor(0x8E, 0x44, 0xAD);
    case FeedbackStatus::done:
        return QColor(0x2E, 0x8B, 0x3E);
    case FeedbackStatus::open:
    case FeedbackStatus::declined:
    case FeedbackStatus::unknown:
        break;
    }
    return palette.color(QPalette::PlaceholderText);
}

QSize Pellaro::StatusBadge::sizeHint() const
{
    if (m_text.isEmpty())
        return { 0, 0 };
    const QFontMetrics metrics(font());
    // Adds 8 pixels on the left and right and 3 above and below: a text of 40 by 14 gives a badge
    // of 56 by 20. The Fixed size policy makes a layout keep exactly this size.
    return { metrics.horizontalAdvance(m_text) + 16, metrics.height() + 6 };
}

void Pellaro::StatusBadge::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    fill.setAlphaF(0.15f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The half-pixel inset keeps the smoothed edge inside the widget. A radius of half the height
    // then rounds the ends fully: 9.5 for a badge 20 high.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

UnreadDot::UnreadDot(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(8, 8);
    // The dot is only painted, so this name is what tells a screen reader of the new answer.
    setAccessibleName(PellaroStrings::text("fw.response.new"));
}

void UnreadDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE5, 0x39, 0x35));
    painter.drawEllipse(QRectF(0, 0, 8, 8));
}

// The tracker is held by reference, so one passed in must outlive the badge.
PellaroBadge::PellaroBadge(QWidget* parent, FeedbackResponseTracker* tracker)
    : QWidget(parent)
    , m_tracker(tracker ? *tracker : FeedbackResponseTracker::shared())
{
    setFont(smallerFont(this, 0.9, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_tracker, &FeedbackResponseTracker::changed, this, &PellaroBadge::refreshCount);
    // The signal reports only later changes, so the count at the start has to be fetched here.
    refreshCount();
}

void PellaroBadge::refreshCount()
{
    m_count = m_tracker.unreadCount();
    setVisible(m_count >= 1);
    setAccessibleName(PellaroStrings::unreadResponsesLabel(m_count));
    // The layout must ask for the size again, since going from 9 to 10 widens the badge. The
    // repaint is requested as well because 1 to 2 may change the digit without changing the size.
    updateGeometry();
    QWidget::update();
}

QSize PellaroBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(PellaroStrings::number(m_count)) + 12;
    // The minimum of 20 keeps one digit round: a digit 7 wide gives 19, raised to 20, and with a
    // height of 20 the half-height radius draws a circle. Three such digits give 33 and a capsule.
    return { std::max(20, width), std::max(20, metrics.height()) };
}

void PellaroBadge::paintEvent(QPaintEvent*)
{
    if (m_count < 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE5, 0x39, 0x35));
    const QRectF area(rect());
    painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, PellaroStrings::number(m_count));
}
