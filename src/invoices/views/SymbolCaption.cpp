// A small symbol beside a wrapping text.
#include "invoices/views/SymbolCaption.h"

#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>

// Puts a symbol and a text side by side, the text wrapping in all the width that is left and the
// symbol staying at the top beside its first line.
SymbolCaption::SymbolCaption(const QString& symbol, const QColor& symbolColor, const QString& text,
    const FontSpec& font, const QColor& textColor, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_symbol = new SymbolView(symbol, font, symbolColor, this);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    m_text = new StyledLabel(text, font, textColor, this);
    m_text->setWordWrap(true);
    // Without text interaction the label offers no selection and no clickable links.
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(m_text, 1);
}

QString SymbolCaption::text() const
{
    return m_text->text();
}
