// The entry row of the invoice detail's cards.
#include "invoices/views/InvoiceActionEntryRow.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>

// Builds the row from a symbol and the texts the base class adds, takes its size from the layout
// and paints only a highlight. The base is told to repaint on hover, and paintEvent then reads the
// button's state.
InvoiceActionEntryRow::InvoiceActionEntryRow(
    const QString& symbol, const QColor& tint, const QString& titleKey, const QString& subtitleKey, QWidget* parent)
    : TitledActionButton(Hover::repaints, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 4, 12);
    row->setSpacing(12);
    m_symbol = new SymbolView(symbol, { TextStyle::Body }, tint);
    m_symbol->setColumnWidth(symbolColumnWidth);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    addTexts(row, titleKey, subtitleKey,
        { .titleFont = { TextStyle::Body, QFont::Medium },
            .spacing = 2,
            .chevronFont = { TextStyle::Caption, QFont::DemiBold } });
}

QSize InvoiceActionEntryRow::sizeHint() const
{
    // The layout set in the constructor knows the size of the children.
    return layout()->sizeHint();
}

QSize InvoiceActionEntryRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void InvoiceActionEntryRow::paintEvent(QPaintEvent*)
{
    // At rest nothing is painted; symbol and texts are child widgets and draw themselves.
    if (!isDown() && !underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Pressed wins over hovered: 0.12 against 0.05.
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::secondary(), isDown() ? 0.12 : 0.05));
    // A row of 300 by 60 gives a rectangle from (-2, 2), 302 wide and 56 high.
    painter.drawRoundedRect(QRectF(rect()).adjusted(-2, 2, 0, -2), 8, 8);
}
