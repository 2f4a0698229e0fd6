// The lock note.
#include "expenses/views/ExpenseLockNote.h"

#include "expenses/ExpenseNoticeTexts.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Shows a shield beside a fixed title and a message that depends on the country, and paints the
// rounded ground behind them. The constructor leaves the message empty and lets setCountry fill
// it, so first display and later changes take the same path.
ExpenseLockNote::ExpenseLockNote(CompanyCountry country, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new SymbolView(QStringLiteral("lock.shield"), FontSpec(TextStyle::Body), DesignTokens::accent(), this), 0,
        Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new StyledLabel(LocalizedStrings::text(QStringLiteral("expense.lock.info.title")),
        FontSpec(TextStyle::Subheadline, QFont::DemiBold), DesignTokens::primary(), this);
    texts->addWidget(title);
    m_message = new StyledLabel(QString(), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), this);
    m_message->setWordWrap(true);
    texts->addWidget(m_message);
    row->addLayout(texts, 1);
    setCountry(country);
}

void ExpenseLockNote::setCountry(CompanyCountry country)
{
    // The message is set first because the accessible name reads it back from the label; in the
    // other order a screen reader would get the previous country's text.
    m_message->setText(ExpenseLockTexts::lockNoteMessage(country));
    setAccessibleName(LocalizedStrings::text(QStringLiteral("expense.lock.info.title")) + QStringLiteral(": ")
        + m_message->text());
}

void ExpenseLockNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the ground has no outline, so the full rectangle can be filled.
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::secondary(), 0.07));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}
