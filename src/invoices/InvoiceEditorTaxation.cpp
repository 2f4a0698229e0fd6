// Taxation in the invoice editor: the flat-rate switch and re-rating, and the questions the tax
// card and the row editor ask.
#include "invoices/InvoiceEditorViewModel.h"

#include "invoices/LineItemRules.h"

#include "model/CompanyProfile.h"
#include "tax/AgriculturalFlatRates.h"

// Acts when the scheme is switched on or off; if its presence stays the same, it returns before
// storing or re-rating anything. The scheme is stored first. The rows are re-rated in regular
// taxation alone, because setTaxMode sets the rates to 0 in the other modes and deriving them
// again could bring VAT back.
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

// A stored scheme does not settle the answer by itself: scheme, tax mode and company country are
// judged together.
bool InvoiceEditorViewModel::appliesFlatRate() const
{
    const std::optional<QString> schemeRaw
        = m_flatRateScheme ? std::optional(m_flatRateScheme->rawValue()) : std::nullopt;
    const CompanyCountry country = CompanyProfile::countryOf(m_profile);
    return !FlatRateScheme::isExcluded(schemeRaw, m_taxMode, country);
}

bool InvoiceEditorViewModel::mayHaveFlatRateMismatch() const
{
    return LineItemRules::mayNeedFlatRateSuggestion(m_profile, m_taxMode, m_flatRateScheme);
}

bool InvoiceEditorViewModel::hasFlatRateMismatch() const
{
    // The test that needs no rows runs first, so the line items are searched only if profile, mode
    // and scheme leave a mismatch possible.
    return mayHaveFlatRateMismatch() && LineItemRules::hasUnofferedFlatRate(m_profile, m_lineItems);
}

QList<double> InvoiceEditorViewModel::nonFlatRatesInUse() const
{
    if (!appliesFlatRate())
        return {};
    // These two types report no rates, even where the flat rate applies.
    if (m_documentType == DocumentType::cancellation || m_documentType == DocumentType::creditNote)
        return {};
    return AgriculturalFlatRates::invalidRates(LineItemRules::taxableLineItems(m_lineItems), taxReferenceDate());
}

QList<VATChoice> InvoiceEditorViewModel::vatChoices() const
{
    return LineItemFormData::vatChoices(
        appliesFlatRate() ? std::optional(taxReferenceDate()) : std::nullopt, m_profile);
}

bool InvoiceEditorViewModel::needsExemptionReason() const
{
    return LineItemFormData::needExemptionReason(m_taxMode, m_lineItems);
}

bool InvoiceEditorViewModel::hasZeroRateLineWithoutCategory() const
{
    return LineItemFormData::haveUncategorisedZeroRate(m_taxMode, m_lineItems);
}

// Outside regular taxation m_pricesIncludeVat may still be true, but rateNetAmount then takes the
// row totals as they are and divides no VAT out.
bool InvoiceEditorViewModel::usesGrossPricing() const
{
    return m_pricesIncludeVat && m_taxMode == TaxMode::regular;
}
