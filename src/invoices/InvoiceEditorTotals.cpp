// The totals the editor shows, from the amount engine of the e-invoice, so that the form, the stored
// totals and the documents agree to the cent.
#include "invoices/InvoiceEditorViewModel.h"

#include "model/CompanyProfile.h"
#include "tax/CompanyCountry.h"
#include "tax/Money.h"

#include <algorithm>
#include <cmath>

namespace {

// The rows the filter keeps, grouped by their exact rate in order of first appearance.
struct RateGroups
{
    // The two lists run in parallel: rows[i] holds the rows charged at rates[i], so both must grow
    // together.
    QList<double> rates;
    QList<QList<LineItemFormData>> rows;
};

template <typename Filter> RateGroups groupedByRate(const QList<LineItemFormData>& rows, Filter keep)
{
    RateGroups groups;
    for (const LineItemFormData& row : rows) {
        if (!keep(row))
            continue;
        // The rate is compared as an exact double. laborCostTotal relies on this when it looks up
        // its own groups in the reductions by the same rate.
        const qsizetype index = groups.rates.indexOf(row.vatRate);
        if (index < 0) {
            groups.rates.append(row.vatRate);
            groups.rows.append({ row });
        } else {
            groups.rows[index].append(row);
        }
    }
    return groups;
}

} // namespace

bool InvoiceEditorViewModel::holdsRefusedText() const
{
    return LineItemFormData::refusedSaveText(m_lineItems, m_discountRefusedText).has_value();
}

EInvoiceAmounts InvoiceEditorViewModel::amounts() const
{
    return EInvoiceAmounts::compute(LineItemFormData::amountLines(m_lineItems, m_pricesIncludeVat), m_pricesIncludeVat,
        m_taxMode.vatCategoryCode(), m_amountsVersion > 0, m_discountIsPercentage, m_discountValue);
}

double InvoiceEditorViewModel::amountDue() const
{
    // A final invoice asks only for what its deposits leave open: a total of 1190.00 with 500.00
    // deducted gives 690.00. The result can be negative if the deductions are larger;
    // checkDeductions reports that case.
    double due = amounts().grandTotal();
    if (m_documentType == DocumentType::finalInvoice)
        due -= deductionsTotal();
    return Money::roundedToCents(due);
}

double InvoiceEditorViewModel::amountStillOpen() const
{
    // Overpayment shows as 0, not as a negative amount. Callers that must notice it compare
    // amountDue with paymentsTotal, as checkPayments does.
    return std::max(0.0, Money::roundedToCents(amountDue() - paymentsTotal()));
}

double InvoiceEditorViewModel::rateNetAmount(const QList<LineItemFormData>& rows, double rate) const
{
    double sum = 0;
    for (const LineItemFormData& row : rows)
        sum += row.discountedTotal();
    // With gross pricing the VAT is divided out of the sum, not row by row: rows adding up to 119
    // at a rate of 0.19 give 100. The rate is a fraction, not a percentage. Nothing is rounded
    // here, so later steps work on exact values.
    return usesGrossPricing() ? sum / (1 + rate) : sum;
}

// Spreads the document discount over the VAT rates in proportion to their net amounts. A first
// pass collects the nets and both totals, since a share can be worked out only once the totals are
// known.
InvoiceEditorViewModel::DiscountReductions InvoiceEditorViewModel::discountReductionsByRate() const
{
    const RateGroups grouped = groupedByRate(m_lineItems, [](const LineItemFormData&) { return true; });
    const QList<double>& rates = grouped.rates;
    const QList<QList<LineItemFormData>>& groups = grouped.rows;
    DiscountReductions result;
    result.labourCostIsNet = m_taxMode != TaxMode::regular;
    double total = 0;
    double grossTotal = 0;
    QList<double> nets;
    for (qsizetype i = 0; i < rates.size(); ++i) {
        nets.append(rateNetAmount(groups[i], rates[i]));
        total += nets.last();
        grossTotal += (1 + rates[i]) * nets.last();
    }
    const double discount = m_discountValue;
    for (qsizetype i = 0; i < rates.size(); ++i) {
        double reduction = 0;
        // A total of 0 leaves nothing to share out and would be a divisor of 0 below, so the
        // reductions stay 0.
        if (total != 0 && discount > 0) {
            // A fixed discount is measured against the total in which prices are entered. Nets of
            // 100 at 0.19 and 50 at 0.07 make 172.50 gross, so 17.25 off gross prices takes 10 and
            // 5 from the nets. Capping at the total means a discount cannot turn a net around, and
            // the absolute values let negative totals shrink towards zero too.
            if (m_discountIsPercentage)
                reduction = nets[i] * std::min(1.0, discount / 100);
            else if (m_taxMode != TaxMode::regular || !m_pricesIncludeVat)
                reduction = nets[i] * std::min(std::abs(total), discount) / std::abs(total);
            else if (grossTotal != 0)
                reduction = nets[i] * std::min(std::abs(grossTotal), discount) / std::abs(grossTotal);
        }
        result.entries.append({ rates[i], nets[i], reduction });
    }
    // Entries leave in ascending order of rate, whatever the order of the rows.
    std::stable_sort(result.entries.begin(), result.entries.end(),
        [](const RateReduction& a, const RateReduction& b) { return a.rate < b.rate; });
    return result;
}

double InvoiceEditorViewModel::laborCostTotal() const
{
    const RateGroups grouped
        = groupedByRate(m_lineItems, [](const LineItemFormData& row) { return row.isStandard() && row.isLaborCost; });
    const QList<double>& rates = grouped.rates;
    const QList<QList<LineItemFormData>>& groups = grouped.rows;
    const DiscountReductions reductions = discountReductionsByRate();
    double sum = 0;
    for (qsizetype i = 0; i < rates.size(); ++i) {
        double amount = rateNetAmount(groups[i], rates[i]);
        const auto entry = std::find_if(reductions.entries.cbegin(), reductions.entries.cend(),
            [rate = rates[i]](const RateReduction& candidate) { return candidate.rate == rate; });
        // Labour takes the same share of the discount as its whole rate group. With a group net of
        // 100, a reduction of 10 and labour of 40, the factor 0.9 leaves 36. A group net near zero
        // would make the division meaningless, so the amount then stays undiscounted.
        if (entry != reductions.entries.cend() && std::abs(entry->net) > 1e-9)
            amount *= (entry->net - entry->reduction) / entry->net;
        // In regular taxation the VAT is added back, so 36 at 0.19 counts as 42.84; rounding waits
        // until all rates are summed.
        sum += reductions.labourCostIsNet ? amount : amount * (1 + rates[i]);
    }
    return Money::roundedToCents(sum);
}

bool InvoiceEditorViewModel::showsLaborCost(const CompanyProfile* company) const
{
    const bool german = company == nullptr || company->companyCountry() == CompanyCountry::germany;
    return german && hasLaborCostLines() && !isPaidInCashInFull();
}

std::optional<MarginScheme> InvoiceEditorViewModel::marginScheme() const
{
    if (!m_taxMode.isMarginScheme())
        return std::nullopt;
    const CompanyCountry country = CompanyProfile::countryOf(m_profile);
    return LineItemFormData::marginScheme(m_lineItems, amounts(), country, m_documentType == DocumentType::creditNote);
}

std::optional<double> InvoiceEditorViewModel::marginVAT() const
{
    const std::optional<MarginScheme> scheme = marginScheme();
    if (!scheme)
        return std::nullopt;
    const bool anyPurchase = std::any_of(scheme->lines.cbegin(), scheme->lines.cend(),
        [](const MarginScheme::Line& line) { return line.purchase.has_value(); });
    // Without a single purchase price there is no margin to tax, so the answer is no value rather
    // than 0.
    if (!anyPurchase)
        return std::nullopt;
    return scheme->containedVAT();
}
