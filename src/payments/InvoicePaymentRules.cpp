// What an invoice's state, notes and payment buttons read from its payment ledger.
#include "payments/InvoicePaymentRules.h"

#include "payments/CorrectionOutcome.h"
#include "payments/DocumentPaymentState.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/MarginScheme.h"
#include "payments/PaymentAllocation.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/InvoiceAmountRules.h"
#include "format/NoteAmounts.h"
#include "model/Invoice.h"
#include "store/ObjectContext.h"
#include "tax/CurrencyStore.h"
#include "tax/DocumentTotals.h"
#include "tax/Money.h"

#include <algorithm>

using Money::roundedToCents;

namespace {

// A stored status that cannot be read matches none of the listed ones.
bool statusIsOneOf(const Invoice& invoice, std::initializer_list<DocumentStatus::Value> statuses)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return status && std::find(statuses.begin(), statuses.end(), DocumentStatus::Value(*status)) != statuses.end();
}

} // namespace

DocumentStatus InvoicePaymentRules::effectiveStatus(const Invoice& invoice)
{
    const std::optional<DocumentType> type = invoice.storedDocumentType();
    // Only the outcomes paid and cancelled override the stored status; with another outcome, or
    // before issue, the correction falls through to the last line.
    if (type == DocumentType::correction && invoice.isIssued()) {
        const CorrectionOutcome outcome = CorrectionOutcome::forCorrection(invoice);
        if (outcome.kind() == CorrectionOutcome::Case::paid)
            return DocumentStatus::paid;
        if (outcome.kind() == CorrectionOutcome::Case::cancelled)
            return DocumentStatus::cancelled;
    } else if (type == DocumentType::cancellation && invoice.isIssued()) {
        return DocumentStatus::cancelled;
    }
    return DocumentStatus::fromRawValue(invoice.statusRaw()).value_or(DocumentStatus(DocumentStatus::draft));
}

// Drafts and cancelled invoices are ruled out by the status list before the ledger is built.
bool InvoicePaymentRules::hasPaymentEntries(const Invoice& invoice)
{
    const DocumentType type = invoice.documentType();
    if (!type.isOrdinaryInvoice())
        return false;
    if (!statusIsOneOf(invoice, { DocumentStatus::paid, DocumentStatus::sent, DocumentStatus::overdue }))
        return false;
    if (type == DocumentType::deposit && invoice.isSettledByFinalInvoice())
        return false;
    return !InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)).entries.isEmpty();
}

// The stored status decides, not the effective one, and the ledger is checked last: an invoice
// marked sent whose ledger is already settled takes no further payment.
bool InvoicePaymentRules::canRecordPayment(const Invoice& invoice)
{
    if (invoice.paymentsLocked())
        return false;
    const DocumentStatus status = DocumentStatus::fromStored(invoice.statusRaw());
    if (status != DocumentStatus::sent && status != DocumentStatus::overdue)
        return false;
    return !InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled();
}

bool InvoicePaymentRules::acceptsPayment(const Invoice& invoice)
{
    if (invoice.paymentsLocked())
        return false;
    // A paid invoice gets through only with a legacy mark. Without one it reaches
    // canRecordPayment, which refuses it because paid is neither sent nor overdue.
    if (DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::paid
        && InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)).legacyMark)
        return true;
    return canRecordPayment(invoice);
}

// Decided in order: document type first, then the method of a settled invoice, then the direct
// debit setting.
EInvoicePaymentMeans InvoicePaymentRules::paymentMeans(const Invoice& invoice)
{
    const DocumentType type = invoice.documentType();
    if (type == DocumentType::cancellation || type == DocumentType::creditNote)
        return EInvoicePaymentMeans::other;
    const DocumentPaymentState state = DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice));
    if (state.isSettled) {
        // A settled invoice whose method is missing or unreadable leaves this block and is treated
        // like an open one.
        if (const std::optional<PaymentMethod> method = PaymentMethod::fromStored(state.methodRaw)) {
            switch (*method) {
            case PaymentMethod::bankTransfer:
                return EInvoicePaymentMeans::creditTransfer;
            case PaymentMethod::cash:
                return EInvoicePaymentMeans::cash;
            case PaymentMethod::paypal:
                return EInvoicePaymentMeans::paypal;
            case PaymentMethod::creditCard:
                return EInvoicePaymentMeans::card;
            case PaymentMethod::other:
                return EInvoicePaymentMeans::other;
            }
        }
    }
    return invoice.usesDirectDebit() ? EInvoicePaymentMeans::directDebit : EInvoicePaymentMeans::creditTransfer;
}

// Needs both settlement and the cash method, so an invoice partly paid in cash does not count.
bool InvoicePaymentRules::isPaidInCash(const Invoice& invoice)
{
    const DocumentPaymentState state = DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice));
    return state.isSettled && PaymentMethod::fromStored(state.methodRaw) == PaymentMethod::cash;
}

// The flat-rate case is handled first and returns, so the margin scheme is looked at only for
// invoices outside it.
double InvoicePaymentRules::netAfterDeductions(const Invoice& invoice, std::optional<CompanyCountry> companyCountry)
{
    const double net = invoice.netTotalLessDeductions();
    if (companyCountry && invoice.appliesAgriculturalFlatRate(*companyCountry)) {
        // The kept VAT enters in the proportion of the deducted net to the stored net.
        const double share = invoice.netTotal() == 0 ? 1 : net / invoice.netTotal();
        return net + InvoiceAmountRules::flatRateRetainedVAT(invoice, *companyCountry) * share;
    }
    // Without a company country the rate is 0 and losses are not offset.
    const double rate = companyCountry ? companyCountry->standardVATRate().rate : 0;
    const bool offsetsLosses = companyCountry == CompanyCountry::switzerland;
    const std::optional<MarginScheme> scheme = MarginScheme::forInvoice(invoice, rate, offsetsLosses);
    // Outside the margin scheme the net stays as it is; within it, the VAT contained in the margin
    // is taken out.
    return scheme ? net - scheme->containedVAT() : net;
}

std::optional<QString> InvoicePaymentRules::laborCostNote(
    const Invoice& invoice, std::optional<DocumentLanguage> language, std::optional<CompanyCountry> companyCountry)
{
    // An unknown company country compares unequal to Germany and so yields no note.
    if (companyCountry != CompanyCountry::germany || !invoice.hasLaborCostLines() || isPaidInCash(invoice))
        return std::nullopt;
    // Without a language the amount is written in the German format.
    const NoteAmounts amounts(
        language ? language->localeIdentifier(false) : QStringLiteral("de_DE"), CurrencyStore::current().rawValue());
    const DocumentTotals totals = invoice.documentTotals();
    // The labour cost is summed by tax rate and passed through the document's totals, so that rate
    // reductions and tax exemption affect it as they do the invoice.
    const double laborCost
        = roundedToCents(totals.totalAfterRateReductions(invoice.laborCostNetByRate(), totals.taxExempt));
    return DocumentLanguage::localizedFormat(
        QStringLiteral("pdf.laborCostIncluded"), language, { amounts.text(laborCost) });
}

// The stored status is compared as raw text, so an unreadable one does not count as cancelled.
bool InvoicePaymentRules::hasDepositReceipts(const Invoice& invoice)
{
    return invoice.documentTypeRaw() == QStringLiteral("deposit") && invoice.isIssued()
        && invoice.statusRaw() != DocumentStatus(DocumentStatus::cancelled).rawValue() && !invoice.isTrashed()
        && !PaymentAllocation::receipts(invoice).isEmpty();
}

// Rounds once, after adding up, so that floating point residue from the sum does not reach the
// caller. No receipts give 0.
double InvoicePaymentRules::receivedAmount(const Invoice& invoice)
{
    double sum = 0;
    for (const PaymentAllocation::Receipt& receipt : PaymentAllocation::receipts(invoice))
        sum += receipt.amount;
    return roundedToCents(sum);
}

// Builds the record a final invoice deducts from the money received, not from the amount invoiced.
// Without receipts the breakdown is empty and both totals are 0.
DepositDeduction InvoicePaymentRules::depositDeduction(const Invoice& depositInvoice)
{
    DepositDeduction record;
    record.id = depositInvoice.id();
    record.number = depositInvoice.invoiceNumber();
    record.date = depositInvoice.invoiceDate();
    double netSum = 0;
    double grossSum = 0;
    for (const PaymentAllocation::DueCategory& category : PaymentAllocation::receiptsByCategory(depositInvoice)) {
        // The net is gross less tax rather than a separate calculation, so net and tax add up to
        // the gross received: 119.00 with 19.00 tax gives 100.00.
        const DepositDeduction::VatLine line { category.rate, roundedToCents(category.gross - category.tax),
            category.tax };
        record.vatBreakdown.append(line);
        netSum += line.net;
        grossSum += category.gross;
    }
    record.netTotal = roundedToCents(netSum);
    record.grossTotal = roundedToCents(grossSum);
    return record;
}

// Finds the deposits by their stored link to this invoice and undoes the settlement on each.
// Invoices of another type return at once. The changes stay in the context until the caller saves.
void InvoicePaymentRules::releaseSettledDeposits(Invoice& invoice, ObjectContext& context)
{
    if (invoice.storedDocumentType() != DocumentType::finalInvoice)
        return;
    const Result<QList<Invoice*>> settled = context.fetch<Invoice>(
        Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("settledByFinalInvoiceID"), invoice.id())));
    if (!settled)
        return;
    for (Invoice* deposit : settled.value()) {
        if (deposit->documentTypeRaw() != QStringLiteral("deposit"))
            continue;
        // The link and the settlement rows must go together: a leftover row would keep the deposit
        // settled, and bookFinalInvoiceSettlement would book nothing for the next final invoice.
        deposit->setSettledByFinalInvoiceID(std::nullopt);
        InvoicePaymentLedger::removeFinalInvoiceSettlements(*deposit);
        // Set here too, because the removal leaves the change time alone when there was no
        // settlement row.
        deposit->setUpdatedAt(Date::now());
    }
}
