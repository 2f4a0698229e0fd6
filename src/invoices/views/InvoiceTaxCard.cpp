// The tax card of the invoice editor.
#include "invoices/views/InvoiceTaxCard.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/FlatRateSuggestionHint.h"
#include "invoices/editor_views/SymbolCaption.h"
#include "invoices/editor_views/TaxModePicker.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "tax/VATRate.h"
#include "tax/CompanyCountry.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernToggle.h"

#include <QVBoxLayout>

// Ties a column of tax inputs to the editor model: the picker, the suggestion and the gross toggle
// write straight into the model, and refresh() copies the model's state back into them. The
// constructor and setCompany() share placePicker(), which builds a picker for the current company
// and puts it in the top slot, and both end in refresh(). Nothing in this class listens to the
// model, so a change made elsewhere shows once refresh() runs.
InvoiceTaxCard::InvoiceTaxCard(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_company(company)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    // Has to come before refresh(), which uses m_picker without a null check.
    placePicker();
    m_suggestion = new FlatRateSuggestionHint(
        [this] { m_model.setFlatRateScheme(FlatRateScheme(FlatRateScheme::germanAgriculture)); }, this);
    m_layout->addWidget(m_suggestion);
    m_reverseChargeHint = new SymbolCaption(QStringLiteral("info.circle"), DesignTokens::secondary(),
        LocalizedStrings::text(QStringLiteral("reverseCharge.eInvoiceNeedsClientVATID")), FontSpec(TextStyle::Caption),
        DesignTokens::secondary(), this);
    m_layout->addWidget(m_reverseChargeHint);
    m_gross = new ModernToggle(LocalizedStrings::format(QStringLiteral("prices.gross.title %@"), { VATRate::screenTaxWord() }),
        LocalizedStrings::format(QStringLiteral("prices.gross.subtitle %@"), { VATRate::screenTaxWord() }), QString(),
        m_model.pricesIncludeVat(), this);
    connect(m_gross, &ModernToggle::isOnChanged, &m_model, &InvoiceEditorViewModel::setPricesIncludeVat);
    m_layout->addWidget(m_gross);
    refresh();
}

void InvoiceTaxCard::setCompany(CompanyProfile* company)
{
    // The picker's choices follow the company's country and flat-rate scheme; the same ones keep it.
    const bool samePicker = company == m_company && m_pickerOffersFlatRate == m_model.companyUsesFlatRate();
    // The comparison above needs the old pointer, so the new one is stored only after it.
    m_company = company;
    if (!samePicker)
        placePicker();
    refresh();
}

void InvoiceTaxCard::placePicker()
{
    // Without a company the picker offers the choices for Germany.
    const CompanyCountry country
        = m_company ? CompanyCountry::fromStored(m_company->country()) : CompanyCountry(CompanyCountry::germany);
    // Remembered so that setCompany() can tell when the scheme has changed although the company is
    // the same.
    m_pickerOffersFlatRate = m_model.companyUsesFlatRate();
    auto* picker = new TaxModePicker(
        m_model.taxMode(), m_model.flatRateScheme(), country, true, m_pickerOffersFlatRate, this);
    connect(picker, &TaxModePicker::taxModeChosen, &m_model, &InvoiceEditorViewModel::setTaxMode);
    connect(picker, &TaxModePicker::flatRateChosen, &m_model, &InvoiceEditorViewModel::setFlatRateScheme);
    if (m_picker) {
        // replaceWidget() hands back the old layout item, which the caller owns; deleting it
        // leaves the old picker itself alive. That one is hidden at once and deleted from the
        // event loop, so a swap begun by one of its own signals does not destroy the sender in the
        // middle of the call.
        delete m_layout->replaceWidget(m_picker, picker);
        m_picker->hide();
        m_picker->deleteLater();
    } else {
        m_layout->insertWidget(0, picker);
    }
    m_picker = picker;
}

void InvoiceTaxCard::refresh()
{
    m_picker->setValues(m_model.taxMode(), m_model.flatRateScheme());
    m_suggestion->follow(m_model);
    // Under reverse charge the hint comes and goes with the client's VAT ID; its room stays, so that
    // the cards below it do not jump with it.
    QSizePolicy policy = m_reverseChargeHint->sizePolicy();
    policy.setRetainSizeWhenHidden(m_model.taxMode() == TaxMode::reverseCharge);
    m_reverseChargeHint->setSizePolicy(policy);
    m_reverseChargeHint->setVisible(m_model.lacksReverseChargeVATID(m_company));
    m_gross->setVisible(m_model.taxMode() == TaxMode::regular);
    if (m_gross->isOn() != m_model.pricesIncludeVat())
        m_gross->setOn(m_model.pricesIncludeVat());
}
