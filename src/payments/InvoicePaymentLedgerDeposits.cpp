// What saving a document books on payment rows: the payments written in the invoice editor and the
// settlement of a deposit invoice by the final invoice that deducts it.
#include "payments/InvoicePaymentLedger.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <QHash>

using Money::roundedToCents;
using Money::wholeCents;

namespace {

// Raw document type that the functions below compare against; settling and releasing do nothing on
// an invoice of another type.
const QString depositType = QStringLiteral("deposit");

// What is still open on a deposit that asks for payment and is not settled; 0 otherwise.
double openOf(const InvoicePaymentLedger& ledger)
{
    if (!ledger.requestsPayment || ledger.isSettled())
        return 0;
    const double open = roundedToCents(ledger.amountDue - InvoicePaymentLedger::total(ledger.entries));
    // An overpaid deposit has nothing open: 100.00 due with 120.00 in the ledger gives -20.00,
    // which becomes 0.
    return open < 0 ? 0 : open;
}

// Detaches the row from its invoice before deleting it. A row that lives in no context is only
// detached.
void removeRow(InvoicePayment* row)
{
    row->setInvoice(nullptr);
    if (ObjectContext* context = row->managedObjectContext())
        context->deleteObject(row);
}

bool hasFinalInvoiceSettlement(const Invoice& invoice)
{
    const QString reason = SettlementReason(SettlementReason::finalInvoice).rawValue();
    for (const InvoicePayment* row : invoice.paymentRows()) {
        if (row->reasonRaw() == reason)
            return true;
    }
    return false;
}

} // namespace

// Makes the stored rows match the editor's drafts: rows that still agree with their draft stay,
// the others are removed, and drafts without a kept row are inserted. Works on drafts only.
bool InvoicePaymentLedger::bookDrafts(const QList<PaymentDraft>& drafts, Invoice& invoice)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    // Only a readable status other than draft refuses; a status that cannot be read passes.
    if (status && *status != DocumentStatus::draft)
        return false;

    QHash<QUuid, PaymentDraft> booked;
    QList<PaymentDraft> wanted;
    for (const PaymentDraft& draft : drafts) {
        // Amounts of zero cents or less are dropped here, so a row whose draft was set to 0 finds
        // no match below and is removed.
        if (wholeCents(draft.amount) > 0) {
            wanted.append(draft);
            booked.insert(draft.id, draft);
        }
    }

    QSet<QUuid> kept;
    for (InvoicePayment* row : invoice.paymentRows()) {
        const auto draft = booked.constFind(row->id());
        // A row is kept only if id, kind, day, cents and method all agree. A change in one of them
        // replaces the row, which also renews its creation time. Settlement rows never match, so
        // they are removed.
        const bool matches = draft != booked.cend()
            && InvoicePayment::Kind::fromStored(row->kindRaw()) == InvoicePayment::Kind::payment
            && row->date().localDay() == draft->date.localDay()
            && wholeCents(row->amount()) == wholeCents(draft->amount)
            && PaymentMethod::fromStored(row->methodRaw()) == draft->method;
        if (matches)
            kept.insert(row->id());
        else
            removeRow(row);
    }

    if (ObjectContext* context = invoice.managedObjectContext()) {
        for (const PaymentDraft& draft : std::as_const(wanted)) {
            if (kept.contains(draft.id))
                continue;
            auto* row = context->insert<InvoicePayment>();
            row->setKindRaw(InvoicePayment::Kind(InvoicePayment::Kind::payment).rawValue());
            row->setAmount(roundedToCents(draft.amount));
            // The time of day carries no meaning: the comparison above looks at the local day
            // alone.
            row->setDate(DateFormatting::noon(draft.date));
            row->setMethodRaw(draft.method ? std::optional<QString>(draft.method->rawValue()) : std::nullopt);
            row->setCreatedAt(Date::now());
            row->setInvoice(&invoice);
        }
    }
    // Must follow the row changes, since the status is worked out from the invoice as it stands
    // now.
    applyStatus(invoice);
    return true;
}

// Links the deposit to the final invoice and books the settlement. It can run on every save of the
// final invoice: the link is written only when it differs, and the booking stops once a final
// invoice settlement exists.
void InvoicePaymentLedger::settleDeposits(Invoice& deposit, const Invoice& finalInvoice)
{
    if (deposit.documentTypeRaw() != depositType)
        return;
    if (deposit.settledByFinalInvoiceID() != finalInvoice.id()) {
        deposit.setSettledByFinalInvoiceID(finalInvoice.id());
        deposit.setUpdatedAt(Date::now());
    }
    bookFinalInvoiceSettlement(deposit, finalInvoice.invoiceDate());
}

// Closes what is open on the deposit with one settlement row dated to the given day. An existing
// row with the final invoice reason ends the call, so repeated saves do not add a second one.
void InvoicePaymentLedger::bookFinalInvoiceSettlement(Invoice& deposit, const Date& date)
{
    if (deposit.documentTypeRaw() != depositType || hasFinalInvoiceSettlement(deposit))
        return;
    const InvoicePaymentLedger before = InvoicePaymentLedger::of(deposit);
    // A derived settlement belongs to no stored row and can make the deposit look fully covered.
    // Such a deposit must still go on, or the final invoice would leave no row of its own.
    const bool derivedSettlement = std::any_of(before.entries.cbegin(), before.entries.cend(),
        [](const Entry& entry) { return entry.source == Entry::Source::derived && entry.isSettlement(); });
    if (wholeCents(openOf(before)) < 1 && !derivedSettlement)
        return;

    // Only derived payments become rows here, not derived settlements. The open amount is
    // therefore read from a fresh ledger afterwards; the one taken before would be out of date.
    storeDerivedPayments(deposit, {});
    const double open = openOf(InvoicePaymentLedger::of(deposit));
    ObjectContext* context = deposit.managedObjectContext();
    if (wholeCents(open) > 0 && context) {
        auto* row = context->insert<InvoicePayment>();
        row->setKindRaw(InvoicePayment::Kind(InvoicePayment::Kind::settlement).rawValue());
        row->setAmount(open);
        row->setDate(DateFormatting::noon(date));
        row->setReasonRaw(SettlementReason(SettlementReason::finalInvoice).rawValue());
        row->setCreatedAt(Date::now());
        row->setInvoice(&deposit);
    }
    // Runs even when no settlement row was added, because the step above may have stored payments.
    applyStatus(deposit);
    deposit.setUpdatedAt(Date::now());
}

// Undoes settleDeposits: clears the link, then removes the settlement rows booked for the final
// invoice. The change time is set here as well, because the removal returns early when it finds no
// such row.
void InvoicePaymentLedger::releaseDeposit(Invoice& deposit)
{
    if (deposit.documentTypeRaw() != depositType)
        return;
    deposit.setSettledByFinalInvoiceID(std::nullopt);
    removeFinalInvoiceSettlements(deposit);
    deposit.setUpdatedAt(Date::now());
}
