// The notice card of the expense screens.
#include "expenses/views/ExpenseNoticeCard.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out a symbol beside a title, a message and an optional button, and paints the card behind
// them. The colour is used for the symbol and kept for paintEvent, which derives outline and fill
// from it at different opacities. A click runs the given action.
ExpenseNoticeCard::ExpenseNoticeCard(const QString& icon, const QColor& color, const QString& title,
    const QString& message, const std::optional<QString>& actionTitle, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new SymbolView(icon, FontSpec(TextStyle::Body), color, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = new StyledLabel(title, FontSpec(TextStyle::Subheadline, QFont::DemiBold), DesignTokens::primary(), this);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_message = new StyledLabel(message, FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_message->setWordWrap(true);
    texts->addWidget(m_message);
    // Without a title m_action stays null, so callers of actionButton must expect that.
    if (actionTitle) {
        m_action = new QPushButton(*actionTitle, this);
        m_action->setFlat(true);
        m_action->setCursor(Qt::PointingHandCursor);
        m_action->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 0 0 0; font-weight: 600; "
                           "text-align: left; }")
                .arg(DesignTokens::accent().name()));
        // The button keeps its own copy of the action. A title without an action gives a button
        // that does nothing when clicked.
        connect(m_action, &QPushButton::clicked, this, [action = std::move(action)] {
            if (action)
                action();
        });
        texts->addWidget(m_action, 0, Qt::AlignLeft);
    }
    row->addLayout(texts, 1);
}

void ExpenseNoticeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignTokens::withOpacity(m_color, 0.25), 1));
    painter.setBrush(DesignTokens::withOpacity(m_color, 0.08));
    // The half-pixel inset keeps the one-pixel outline inside the widget: at a width of 200 its
    // centre runs from 0.5 to 199.5, and the line covers 0 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
