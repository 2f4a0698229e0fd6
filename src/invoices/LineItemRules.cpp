// The rules on whole row lists of the document editors.
#include "invoices/LineItemRules.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/VATRate.h"

#include <algorithm>

namespace LineItemRules {

// Answers questions about whole row lists for the document editors and keeps no state of its own.
// The mismatch test gathers the rates of the taxable rows and holds each against the company's
// options and the known flat rates, with one tolerant comparison for both. Numbering reads the
// stored positions, not the list indices.
bool containsRate(const QList<double>& rates, double rate)
{
    return std::any_of(rates.cbegin(), rates.cend(), [rate](double other) { return VATRate::sameRate(other, rate); });
}

int nextPosition(const QList<LineItemFormData>& rows)
{
    // Rows at positions 1, 2 and 5 give 6, whatever their order in the list.
    int highest = 0;
    for (const LineItemFormData& row : rows)
        highest = std::max(highest, row.position);
    return highest + 1;
}

QList<double> taxableLineItems(const QList<LineItemFormData>& rows)
{
    QList<double> rates;
    for (const LineItemFormData& row : rows) {
        if (row.isTaxable())
            rates.append(row.vatRate);
    }
    return rates;
}

bool hasUnofferedFlatRate(const CompanyProfile* company, const QList<LineItemFormData>& rows)
{
    QList<double> offered;
    if (company) {
        for (const VATRate& option : company->vatRateOptions())
            offered.append(option.rate);
    }
    const QList<double>& known = AgriculturalFlatRates::knownRates();
    for (double rate : taxableLineItems(rows)) {
        // The company's own options are asked first, so a known flat rate among them is no
        // mismatch.
        if (containsRate(offered, rate))
            continue;
        if (containsRate(known, rate))
            return true;
    }
    return false;
}

bool mayNeedFlatRateSuggestion(
    const CompanyProfile* company, TaxMode taxMode, const std::optional<FlatRateScheme>& scheme)
{
    return company && company->flatRateScheme().has_value() && taxMode == TaxMode::regular && !scheme;
}

int defaultPaymentTermDays(const Client* client, const CompanyProfile* company)
{
    int days = 14;
    // Presence decides, not the value: a client's term of 0 days is kept.
    if (client && client->defaultPaymentTermDaysValue())
        days = *client->defaultPaymentTermDaysValue();
    else if (company)
        days = company->defaultPaymentTermDays();
    return std::clamp(days, 0, maximumPaymentTermDays);
}

void swapLineItems(QList<LineItemFormData>& rows, qsizetype first, qsizetype second)
{
    if (first == second)
        return;
    // The rows take their position numbers along; nothing is renumbered here.
    rows.swapItemsAt(first, second);
}

} // namespace LineItemRules
