// The credit-note balance of an invoice.
#include "numbering/issuing/CreditNoteBalance.h"

#include "numbering/issuing/InvoiceCorrectionService.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"

#include <cmath>

namespace {

// Works out how much of an invoice can still be credited, in total and per VAT rate. compute()
// starts from the invoice's categories, subtracts deposit deductions and adds the credit notes,
// whose amounts are negative. Totals and parts are kept side by side: the totals give the limits
// and the credited sums, the parts show what is open per rate. Sums stay unrounded until the end,
// and of() only gathers the credit notes for compute().
constexpr double rateTolerance = 1e-7;

// Rates are doubles from different sources, so exact equality could split one rate into two parts.
// 0.19 and 0.19000000001 are the same here, 0.19 and 0.07 are not.
bool sameRate(double a, double b)
{
    return std::fabs(a - b) < rateTolerance;
}

// Needed only for a deduction whose rate the invoice itself does not have. An unknown tax mode is
// treated as regular, where 0.19 gives S and 0 gives Z; the modes that break out of the switch
// give E.
QString deductionCategoryCode(const Invoice& invoice, double rate)
{
    switch (TaxMode::fromRawValue(invoice.taxModeRaw()).value_or(TaxMode::regular)) {
    case TaxMode::regular:
        return rate > 0 ? QStringLiteral("S") : QStringLiteral("Z");
    case TaxMode::reverseCharge:
        return QStringLiteral("AE");
    case TaxMode::intraCommunitySupply:
        return QStringLiteral("K");
    case TaxMode::exportSupply:
        return QStringLiteral("G");
    case TaxMode::notTaxable:
        return QStringLiteral("O");
    case TaxMode::kleinunternehmer:
    case TaxMode::marginSecondHand:
    case TaxMode::marginArt:
    case TaxMode::marginCollectors:
        break;
    }
    return QStringLiteral("E");
}

// For other document types, and when the type is unknown, deductions stored on the invoice are
// ignored.
bool deductionsCount(const Invoice& invoice)
{
    const std::optional<DocumentType> type = invoice.storedDocumentType();
    return type
        && (*type == DocumentType::cancellation || *type == DocumentType::finalInvoice
            || *type == DocumentType::correction);
}

} // namespace

// Example: an invoice of 100 net at 0.19 with a credit note of -40 net and -7.60 tax gives limits
// of 100 and 119, credited 40 and 47.60, and one open part of 60 net and 71.40 gross.
CreditNoteBalance CreditNoteBalance::compute(const Invoice& invoice, const QList<const Invoice*>& credits)
{
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    double net = 0;
    double tax = 0;
    QList<Part> parts;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        net += category.basis();
        tax += category.tax;
        parts.append({ category.rate, category.categoryCode, category.basis(), category.basis() + category.tax });
    }

    double deductedNet = 0;
    double deductedGross = 0;
    if (deductionsCount(invoice)) {
        for (const DepositDeduction& deduction : invoice.depositDeductions()) {
            deductedNet += deduction.netTotal;
            deductedGross += deduction.grossTotal;
            for (const DepositDeduction::VatLine& line : deduction.vatBreakdown) {
                // Matched by rate alone, so the first part with that rate takes the deduction
                // whatever its category.
                auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return sameRate(p.rate, line.rate); });
                if (part != parts.end()) {
                    part->net -= line.net;
                    part->gross -= line.net + line.vat;
                } else {
                    // A rate missing from the invoice starts a negative part: a line of 50 net and
                    // 3.50 VAT becomes -50 and -53.50.
                    parts.append({ line.rate, deductionCategoryCode(invoice, line.rate), -line.net, -(line.net + line.vat) });
                }
            }
        }
    }

    double creditNet = 0;
    double creditGross = 0;
    for (const Invoice* credit : credits) {
        const EInvoiceAmounts creditAmounts = EInvoiceAmounts::forInvoice(*credit);
        for (const EInvoiceAmounts::Category& category : creditAmounts.categories) {
            const double n = category.basis();
            const double g = n + category.tax;
            creditNet += n;
            creditGross += g;
            // Rate and category together are tried first, so that two categories with the same
            // rate stay apart; the rate alone is the fallback.
            auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) {
                return sameRate(p.rate, category.rate) && p.categoryCode == category.categoryCode;
            });
            if (part == parts.end())
                part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return sameRate(p.rate, category.rate); });
            if (part != parts.end()) {
                part->net += n;
                part->gross += g;
            } else {
                // A credit that matches no rate stays visible as a part of its own, with its
                // negative amounts.
                parts.append({ category.rate, category.categoryCode, n, g });
            }
        }
    }

    CreditNoteBalance balance;
    balance.comparesGross = invoice.usesGrossPricing();
    for (Part& part : parts) {
        part.net = Money::roundedToCents(part.net);
        part.gross = Money::roundedToCents(part.gross);
        // After rounding, an amount below half a cent is zero. A part is dropped only if net and
        // gross are both zero.
        if (std::fabs(part.net) >= 0.005 || std::fabs(part.gross) >= 0.005)
            balance.parts.append(part);
    }
    balance.limitNet = Money::roundedToCents(net - deductedNet);
    balance.limitGross = Money::roundedToCents(net + tax - deductedGross);
    // The sign is turned here, so credited amounts are positive and can be subtracted from the
    // limits.
    balance.creditedNet = Money::roundedToCents(-creditNet);
    balance.creditedGross = Money::roundedToCents(-creditGross);
    return balance;
}

CreditNoteBalance CreditNoteBalance::of(const Invoice& invoice, const Invoice* leavingOut, ObjectContext& context)
{
    QList<const Invoice*> credits;
    for (const Invoice* credit : InvoiceCorrectionService::issuedCreditNotes(invoice, context)) {
        // Compared by address, so leavingOut must be the same object the context returns; null
        // leaves nothing out.
        if (credit != leavingOut)
            credits.append(credit);
    }
    return compute(invoice, credits);
}

// Not cut off at zero: a limit of 100 with 120 credited gives -20.
double CreditNoteBalance::remaining() const
{
    return Money::roundedToCents(comparesGross ? limitGross - creditedGross : limitNet - creditedNet);
}
