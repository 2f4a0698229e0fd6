// The entry row of the invoice detail's cards.
#include "invoices/views/InvoiceActionEntryRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

InvoiceActionEntryRow::InvoiceActionEntryRow(
    const QString& symbol, const QColor& tint, const QString& titleKey, const QString& subtitleKey, QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 4, 12);
    row->setSpacing(12);
    m_symbol = new SymbolView(symbol, { TextStyle::Body }, tint);
    m_symbol->setColumnWidth(symbolColumnWidth);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new StyledLabel(LocalizedStrings::text(titleKey), { TextStyle::Body, QFont::Medium }, DesignTokens::primary());
    m_subtitle = new StyledLabel(LocalizedStrings::text(subtitleKey), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    m_title->setMinimumSize(1, 1);
    m_subtitle->setMinimumSize(1, 1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(new SymbolView(QStringLiteral("chevron.right"), { TextStyle::Caption, QFont::DemiBold },
                       DesignTokens::quaternary()),
        0, Qt::AlignVCenter);
    setText(m_title->text());
    setAccessibleName(m_title->text());
    setAccessibleDescription(m_subtitle->text());
}

QString InvoiceActionEntryRow::titleText() const
{
    return m_title->text();
}

QString InvoiceActionEntryRow::subtitleText() const
{
    return m_subtitle->text();
}

QSize InvoiceActionEntryRow::sizeHint() const
{
    return layout()->sizeHint();
}

QSize InvoiceActionEntryRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void InvoiceActionEntryRow::paintEvent(QPaintEvent*)
{
    if (!isDown() && !underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::secondary(), isDown() ? 0.12 : 0.05));
    painter.drawRoundedRect(QRectF(rect()).adjusted(-2, 2, 0, -2), 8, 8);
}

void InvoiceActionEntryRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void InvoiceActionEntryRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
