// The amounts of an invoice or a quote as an EN 16931 e-invoice states them: per position its net
// and line discount, per VAT category its net, share of the document discount, tax and gross, and
// the prepaid amount. Every total that is shown, printed, stored or exported comes from here.
#pragma once

#include "tax/AmountLine.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class InvoiceLineItem;
class Invoice;
class ManagedObject;
class Quote;

struct EInvoiceAmounts
{
    using LineAmounts = AmountLine::LineAmounts;

    struct Category
    {
        // A fraction; 0 for the categories "Z", "E" and those of a tax mode with its own code.
        double rate = 0;
        // "S", "Z", "E", "AE", "K", "G" or "O".
        QString categoryCode;
        // The sum of the line nets (after line discounts, before the document discount).
        double lineNet = 0;
        // The category's share of the document discount, as a net amount.
        double allowance = 0;
        double tax = 0;
        // The gross of the category's positions before the document discount.
        double lineGross = 0;

        // The taxable amount, not rounded.
        double basis() const { return lineNet - allowance; }
        bool operator==(const Category&) const = default;
    };

    // One row of the VAT breakdown.
    struct VatBreakdownEntry
    {
        double rate = 0;
        QString categoryCode;
        double basis = 0;
        double tax = 0;
        bool operator==(const VatBreakdownEntry&) const = default;
    };

    // One document-level allowance of an e-invoice.
    struct DocumentAllowance
    {
        double rate = 0;
        QString categoryCode;
        double amount = 0;
        bool operator==(const DocumentAllowance&) const = default;
    };

    // A writer's figures of one line: never a negative price.
    struct LineValues
    {
        double quantity = 0;
        double netUnitPrice = 0;
        double lineNet = 0;
        double allowance = 0;
        bool operator==(const LineValues&) const = default;
    };

    // Highest rate first; equal rates by code in descending order ("Z" before "E").
    QList<Category> categories;
    bool isSettled = false;
    // The gross of the deposits a final invoice deducts.
    double deductionsGross = 0;
    double paymentsTotal = 0;
    // One entry per input line, text lines included.
    QList<LineAmounts> lines;
    // Index into `lines` by line item object; empty for amounts built from bare lines.
    QHash<const ManagedObject*, int> lineIndex;
    // What a fixed document discount is taken from and capped at, in the discount's own terms (the
    // gross or the net total, as a positive amount); 0 without a fixed discount. A larger fixed
    // discount takes this much and no more.
    double fixedDiscountBase = 0;

    // What a fixed document discount that exceeds its base takes instead (the base itself); none
    // for a percentage and for a discount taken whole.
    std::optional<double> cappedFixedDiscount(bool discountIsPercentage, double discountValue) const;

    // The core computation. `categoryCode` is the tax mode's own category ("AE", "E", …), none
    // under regular taxation; `grossPricing` selects the gross rules for gross prices.
    static EInvoiceAmounts compute(const QList<AmountLine>& amountLines, bool pricesIncludeVat,
        const std::optional<QString>& categoryCode, bool grossPricing, bool discountIsPercentage, double discountValue,
        double deductionsGross = 0, double paymentsTotal = 0, bool isSettled = false);
    // The invoice's lines in position order and its deductions; no payments, not settled.
    static EInvoiceAmounts forInvoice(const Invoice& invoice);
    // The quote's lines in position order; no deductions, no payments.
    static EInvoiceAmounts forQuote(const Quote& quote);

    // A copy with the payment state of the document: settled, or the money received so far.
    EInvoiceAmounts withPaymentState(bool settled, double paid) const;

    // The sum of the categories' taxable amounts, not rounded.
    double taxBasisTotal() const;
    double taxTotal() const;
    // The tax basis plus the tax, not rounded.
    double grandTotal() const;
    // The EN 16931 paid amount: the grand total when settled, else deductions and payments in cents.
    double prepaidAmount() const;
    // Every amount sign-inverted, rates, codes, `isSettled` and `lineIndex` kept (credit notes).
    EInvoiceAmounts negated() const;
    QList<VatBreakdownEntry> vatBreakdown() const;
    // The categories with an allowance of more than 0.0001 in magnitude.
    QList<DocumentAllowance> documentAllowances() const;

    // The figures of one line item for a writer, from these amounts when they index it.
    static LineValues lineValues(const InvoiceLineItem& lineItem, const EInvoiceAmounts* amounts, bool negate);

    bool operator==(const EInvoiceAmounts&) const = default;
};
