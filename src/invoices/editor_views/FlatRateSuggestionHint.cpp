// The flat-rate suggestion of the tax card.
#include "invoices/editor_views/FlatRateSuggestionHint.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/SymbolCaption.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"

#include <QPushButton>
#include <QVBoxLayout>

// Builds a note with a button below it and lets the document decide whether it shows. The text is
// fixed at construction. follow() asks the view model two questions and passes the answers to the
// base class; nothing here listens to the document, so it has to be called again after each change
// that may alter them.
FlatRateSuggestionHint::FlatRateSuggestionHint(std::function<void()> select, QWidget* parent)
    : HeldHint(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_caption = new SymbolCaption(QStringLiteral("info.circle"), DesignTokens::secondary(),
        LocalizedStrings::text(QStringLiteral("flatRate.de24.suggest")), FontSpec(TextStyle::Caption),
        DesignTokens::secondary(), this);
    column->addWidget(m_caption);
    m_button = SymbolCaption::makeActionButton(QStringLiteral("flatRate.de24.select"), std::move(select), this);
    column->addWidget(m_button, 0, Qt::AlignLeft);
}

void FlatRateSuggestionHint::follow(const InvoiceEditorViewModel& document)
{
    setShown(document.hasFlatRateMismatch(), document.mayHaveFlatRateMismatch());
}
