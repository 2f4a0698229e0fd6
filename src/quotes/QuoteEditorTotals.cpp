// The totals the quote editor shows and stores, from the amount engine of the e-invoice, so that
// the form, the stored totals and the documents agree to the cent; and the change snapshot.
#include "quotes/QuoteEditorViewModel.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "tax/CompanyCountry.h"
#include "tax/Money.h"

#include <algorithm>

namespace {

// The rows the filter keeps, netted per exact rate in order of first appearance; gross prices are
// divided by 1 + rate.
template <typename Filter>
QList<DocumentTotals::RateAmount> netsByRate(const QList<LineItemFormData>& rows, bool grossPricing, Filter keep)
{
    QList<DocumentTotals::RateAmount> nets;
    for (const LineItemFormData& row : rows) {
        if (!keep(row))
            continue;
        auto it = std::find_if(
            nets.begin(), nets.end(), [&row](const DocumentTotals::RateAmount& entry) { return entry.rate == row.vatRate; });
        if (it == nets.end())
            it = nets.insert(nets.end(), { row.vatRate, 0.0 });
        it->amount += row.discountedTotal();
    }
    if (grossPricing) {
        for (DocumentTotals::RateAmount& entry : nets)
            entry.amount /= 1 + entry.rate;
    }
    return nets;
}

} // namespace

bool QuoteEditorViewModel::holdsRefusedText() const
{
    return LineItemFormData::refusedSaveText(m_lineItems, m_discountRefusedText).has_value();
}

EInvoiceAmounts QuoteEditorViewModel::amounts() const
{
    return EInvoiceAmounts::compute(LineItemFormData::amountLines(m_lineItems, m_pricesIncludeVat), m_pricesIncludeVat,
        m_taxMode.vatCategoryCode(), true, m_discountIsPercentage, m_discountValue);
}

DocumentTotals QuoteEditorViewModel::documentTotals() const
{
    // Every row makes its rate appear; only standard rows carry an amount.
    const QList<DocumentTotals::RateAmount> nets
        = netsByRate(m_lineItems, usesGrossPricing(), [](const LineItemFormData&) { return true; });
    return DocumentTotals::build(nets, m_discountValue, m_discountIsPercentage, m_pricesIncludeVat, m_taxMode);
}

double QuoteEditorViewModel::laborCostGross() const
{
    const QList<DocumentTotals::RateAmount> labour = netsByRate(
        m_lineItems, usesGrossPricing(), [](const LineItemFormData& row) { return row.isStandard() && row.isLaborCost; });
    const DocumentTotals totals = documentTotals();
    return Money::roundedToCents(totals.totalAfterRateReductions(labour, m_taxMode != TaxMode::regular));
}

std::optional<MarginScheme> QuoteEditorViewModel::marginScheme() const
{
    if (!m_taxMode.isMarginScheme())
        return std::nullopt;
    return LineItemFormData::marginScheme(m_lineItems, amounts(), companyCountry(), false);
}

QuoteEditorViewModel::Snapshot QuoteEditorViewModel::changeSnapshot() const
{
    return {
        { QStringLiteral("selectedClient"), QVariant::fromValue(static_cast<ManagedObject*>(m_selectedClient)) },
        { QStringLiteral("quoteDate"), QVariant::fromValue(m_quoteDate) },
        { QStringLiteral("validUntilDate"), QVariant::fromValue(m_validUntilDate) },
        { QStringLiteral("taxMode"), QVariant::fromValue(m_taxMode.rawValue()) },
        { QStringLiteral("flatRateScheme"), m_flatRateScheme ? QVariant::fromValue(m_flatRateScheme->rawValue()) : QVariant() },
        { QStringLiteral("pricesIncludeVat"), QVariant::fromValue(m_pricesIncludeVat) },
        { QStringLiteral("discountValue"), QVariant::fromValue(m_discountValue) },
        { QStringLiteral("discountIsPercentage"), QVariant::fromValue(m_discountIsPercentage) },
        { QStringLiteral("discountLabel"), QVariant::fromValue(m_discountLabel) },
        // A text the discount box refuses is input as much as a number.
        { QStringLiteral("discountRefusedText"), m_discountRefusedText ? QVariant(*m_discountRefusedText) : QVariant() },
        { QStringLiteral("lineItems"), QVariant::fromValue(m_lineItems) },
        { QStringLiteral("headerNote"), QVariant::fromValue(m_headerNote) },
        { QStringLiteral("footerNote"), QVariant::fromValue(m_footerNote) },
        { QStringLiteral("vatExemption"), QVariant::fromValue(m_vatExemption) },
    };
}
