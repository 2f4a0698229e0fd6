// The EN 16931 calculation and core-data checks of a received e-invoice.
#pragma once

#include "einvoice_reading/CheckResult.h"
#include "einvoice_reading/EInvoiceDocument.h"

#include <QList>

// Plausibility tests that never reject or change a document; they only report. All sums are exact
// decimals; rounding happens only where a check names it (ties to even). A pure function of the
// document, for any thread.
class CalculationChecker
{
public:
    // 0.01: the sum rules of ZUGFeRD 1.0 documents. The checks of rounded figures (BR-CO-17, the
    // taxable amount per category, the line amounts) accept, as the official rules do, anything less
    // than one unit of the currency away.
    static const Decimal& tolerance();

    // Every test; warnings first, then hints, then passed results, each group in production order.
    static QList<CheckResult> check(const EInvoiceDocument& document);

    // Lines with a net amount, a quantity or a net price; text and heading lines take part in no sum.
    static QList<const EInvoiceDocument::Line*> pricedLines(const EInvoiceDocument& document);

    // The taxable amount of each VAT category against its lines, allowances and charges.
    static QList<CheckResult> checkVATCategoryBases(const EInvoiceDocument& document);
    // Quantity × price against each line's net amount: one result for all lines.
    static QList<CheckResult> checkLineAmounts(const EInvoiceDocument& document);
    // Which document totals are absent, so the user knows the sums were left unchecked.
    static QList<CheckResult> checkMissingTotals(const EInvoiceDocument& document);
    // Number, date, currency, parties; then seller tax identifier (inside the scope of VAT only),
    // payment terms, unknown guideline.
    static QList<CheckResult> checkCoreData(const EInvoiceDocument& document);
};
