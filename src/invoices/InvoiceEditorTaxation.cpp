// Taxation in the invoice editor: the flat-rate switch and re-rating, and the questions the tax
// card and the row editor ask.
#include "invoices/InvoiceEditorViewModel.h"

#include "invoices/LineItemRules.h"

#include "model/CompanyProfile.h"
#include "tax/AgriculturalFlatRates.h"

#include <algorithm>

void InvoiceEditorViewModel::setFlatRateScheme(const std::optional<FlatRateScheme>& scheme)
{
    if (scheme.has_value() == m_flatRateScheme.has_value())
        return;
    storeFlatRateScheme(scheme);
    if (m_taxMode != TaxMode::regular)
        return;
    const Date date = taxReferenceDate();
    editLineItems(
        [&](QList<LineItemFormData>& rows) { LineItemFormData::rederiveVATRates(rows, scheme, date, m_profile); });
}

void InvoiceEditorViewModel::applyCurrentFlatRates()
{
    const Date date = taxReferenceDate();
    editLineItems([date](QList<LineItemFormData>& rows) { LineItemFormData::adjustVATRates(rows, date); });
}

bool InvoiceEditorViewModel::companyUsesFlatRate() const
{
    return m_profile && m_profile->flatRateScheme().has_value();
}

bool InvoiceEditorViewModel::appliesFlatRate() const
{
    const std::optional<QString> schemeRaw
        = m_flatRateScheme ? std::optional(m_flatRateScheme->rawValue()) : std::nullopt;
    const CompanyCountry country = m_profile ? m_profile->companyCountry() : CompanyCountry(CompanyCountry::germany);
    return !FlatRateScheme::isExcluded(schemeRaw, m_taxMode, country);
}

bool InvoiceEditorViewModel::hasFlatRateMismatch() const
{
    if (!companyUsesFlatRate() || m_taxMode != TaxMode::regular || m_flatRateScheme)
        return false;
    return LineItemRules::hasUnofferedFlatRate(m_profile, m_lineItems);
}

QList<double> InvoiceEditorViewModel::nonFlatRatesInUse() const
{
    if (!appliesFlatRate())
        return {};
    if (m_documentType == DocumentType::cancellation || m_documentType == DocumentType::creditNote)
        return {};
    return AgriculturalFlatRates::invalidRates(LineItemRules::taxableLineItems(m_lineItems), taxReferenceDate());
}

QList<VATChoice> InvoiceEditorViewModel::vatChoices() const
{
    if (appliesFlatRate())
        return AgriculturalFlatRates::vatChoices(taxReferenceDate());
    if (m_profile)
        return VATChoice::choices(m_profile->vatRateOptions());
    return VATChoice::choices(TaxRegion(TaxRegion::germany).presetRates(DocumentLanguage::interfaceLanguage()));
}

bool InvoiceEditorViewModel::needsExemptionReason() const
{
    return m_taxMode == TaxMode::regular
        && std::any_of(m_lineItems.cbegin(), m_lineItems.cend(),
            [](const LineItemFormData& row) { return row.isStandard() && row.isExempt(); });
}

bool InvoiceEditorViewModel::hasZeroRateLineWithoutCategory() const
{
    return m_taxMode == TaxMode::regular
        && std::any_of(m_lineItems.cbegin(), m_lineItems.cend(),
            [](const LineItemFormData& row) { return row.isStandard() && row.vatRate == 0 && !row.vatCategoryRaw; });
}

bool InvoiceEditorViewModel::usesGrossPricing() const
{
    return m_pricesIncludeVat && m_taxMode == TaxMode::regular;
}
