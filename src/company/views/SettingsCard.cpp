// The settings card.
#include "company/views/SettingsCard.h"

#include "ui/views/DesignTokens.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Room inside the widget for the shadow, as painting is clipped to its bounds; the constructor and
// paintEvent() must use the same margins, or rows drift off the card.
constexpr int shadowMargin = 3;
} // namespace

SettingsCard::SettingsCard(QWidget* parent)
    : QWidget(parent)
{
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin + 2);
    m_rows->setSpacing(2);
}

// The layout makes the row a child of the card, so clear() later deletes it.
void SettingsCard::addRow(QWidget* row)
{
    m_rows->addWidget(row);
}

void SettingsCard::addDivider(int inset)
{
    // The inset sits in a wrapper's margin, so each divider is one widget that clear() can take
    // out like a row.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("divider"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(inset, 0, 0, 0);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,24);"));
    layout->addWidget(line);
    m_rows->addWidget(holder);
}

void SettingsCard::clear()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so the widget is hidden now; deleting the item
            // below leaves its widget alone.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void SettingsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin - 2);
    // The shadow: black at 5 %, six points soft, two points down.
    for (int step = 3; step >= 1; --step) {
        QPainterPath shadow;
        // At step 3 the shadow reaches 3 past the sides and 2 + 3 = 5 below, exactly the margins.
        shadow.addRoundedRect(card.translated(0, 2).adjusted(-step, -step + 1, step, step), 12 + step, 12 + step);
        painter.fillPath(shadow, DesignTokens::shadow(4));
    }
    QPainterPath path;
    path.addRoundedRect(card, 12, 12);
    painter.fillPath(path, palette().color(QPalette::Base));
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.1), 1));
    painter.drawPath(path);
}
