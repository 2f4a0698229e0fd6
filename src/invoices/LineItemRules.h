// The rules on whole row lists that the document editors share: the rates of the taxable rows, the
// flat-rate mismatch test, the default payment term of a new document and the swap of two rows.
#pragma once

#include "invoices/LineItemFormData.h"

#include <QList>

class Client;
class CompanyProfile;

namespace LineItemRules {

// The longest payment term a document takes from its defaults.
inline constexpr int maximumPaymentTermDays = 365;

// Whether a rate lies within 0.0001 of one of the rates.
bool containsRate(const QList<double>& rates, double rate);
// The position a new row takes: one after the largest in the list (gaps stay), 1 for no rows.
int nextPosition(const QList<LineItemFormData>& rows);
// The rate of every taxable row (category none, "Z" or any other text than "E"), in row order,
// repeats included.
QList<double> taxableLineItems(const QList<LineItemFormData>& rows);
// Whether a taxable row holds one of the known agricultural flat rates that the company does not
// offer. Without a company nothing is offered.
bool hasUnofferedFlatRate(const CompanyProfile* company, const QList<LineItemFormData>& rows);
// Whether a document may come to need the note that the company works under the flat-rate scheme:
// the company uses the scheme, the document is taxed regularly without it.
bool mayNeedFlatRateSuggestion(
    const CompanyProfile* company, TaxMode taxMode, const std::optional<FlatRateScheme>& scheme);
// The client's own term, else the company's, else 14 days, clamped to 0…365.
int defaultPaymentTermDays(const Client* client, const CompanyProfile* company);
// Exchanges the rows at the two list indices; equal indices change nothing. The move buttons offer
// only indices that exist.
void swapLineItems(QList<LineItemFormData>& rows, qsizetype first, qsizetype second);

} // namespace LineItemRules
