// The progress capsule at the foot of a window.
#include "receipts/views/ReceiptProgressBadge.h"

#include "ui/views/ActivityIndicator.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <optional>

// Shows a small capsule that sizes itself to its text and sits centred above the parent's bottom
// edge. It starts hidden, and setText drives it: a missing value hides it, a given one fills the
// label, resizes, places, raises and shows it. The constructor installs the badge as event filter
// on its parent, so a resize of the parent runs the same placement again and no layout of the
// parent has to know the badge.
ReceiptProgressBadge::ReceiptProgressBadge(QWidget* parent)
    : QWidget(parent)
    , m_indicator(new ActivityIndicator(14, this))
    , m_label(new StyledLabel(QString(), FontSpec(TextStyle::Subheadline, QFont::Medium, true), DesignTokens::primary(), this))
{
    setObjectName(QStringLiteral("receiptProgressBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    row->addWidget(m_indicator, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, int(0.12 * 255)));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
    hide();
    if (parent)
        parent->installEventFilter(this);
}

void ReceiptProgressBadge::setText(const std::optional<QString>& text)
{
    if (!text) {
        hide();
        return;
    }
    m_label->setText(*text);
    adjustSize();
    place();
    raise();
    show();
}

QString ReceiptProgressBadge::text() const
{
    // Asks whether the badge would show if its parent did, so the text is reported even before the
    // window appears. The label keeps its last text while hidden, hence the explicit empty string.
    return isVisibleTo(parentWidget()) ? m_label->text() : QString();
}

void ReceiptProgressBadge::place()
{
    if (!parentWidget())
        return;
    const QSize size = sizeHint();
    const QRect area = parentWidget()->rect();
    // QRect::bottom() is top plus height minus 1: in an 800 x 600 parent a 200 x 40 badge lands at
    // x 399 - 100 = 299 and y 599 - 24 - 40 = 535.
    setGeometry(area.center().x() - size.width() / 2, area.bottom() - bottomMargin - size.height(), size.width(), size.height());
}

bool ReceiptProgressBadge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ReceiptProgressBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // The half-pixel inset keeps the one-pixel outline inside the widget; a radius of half the
    // height turns both ends into semicircles.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, palette().color(QPalette::Window));
    painter.setPen(QPen(DesignTokens::border(), 1));
    painter.drawPath(capsule);
}
