// The note on choosing between 0 % and tax-exempt.
#include "invoices/editor_views/VATChoiceHint.h"

#include "invoices/editor_views/SymbolCaption.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"

#include <QVBoxLayout>

// Fills the hint with a single SymbolCaption, whose text is looked up by key and wraps to the
// width available; it adds no behaviour of its own to HeldHint.
VATChoiceHint::VATChoiceHint(QWidget* parent)
    : HeldHint(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    m_caption = new SymbolCaption(QStringLiteral("info.circle"), DesignTokens::secondary(),
        LocalizedStrings::text(QStringLiteral("vat.choice.hint")), FontSpec(TextStyle::Caption),
        DesignTokens::secondary(), this);
    column->addWidget(m_caption);
}
