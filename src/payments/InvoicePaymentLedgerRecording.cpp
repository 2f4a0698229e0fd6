// Recording and removing payments: the operations that change the payment rows of an invoice.
#include "payments/ArchivedPaymentState.h"
#include "payments/DocumentPaymentState.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/SkontoTier.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <algorithm>

using Money::roundedToCents;
using Money::wholeCents;

namespace {

// A new row of the invoice; none when the invoice lives in no context.
InvoicePayment* insertRow(
    Invoice& invoice, InvoicePayment::Kind kind, double amount, const Date& day, const Date& createdAt)
{
    ObjectContext* context = invoice.managedObjectContext();
    if (!context)
        return nullptr;
    auto* row = context->insert<InvoicePayment>();
    row->setKindRaw(kind.rawValue());
    row->setAmount(roundedToCents(amount));
    row->setDate(DateFormatting::noon(day));
    // The caller passes the creation time so that a payment and the settlement of its remainder
    // can carry the same one; entriesToRemove pairs them by it.
    row->setCreatedAt(createdAt);
    row->setInvoice(&invoice);
    return row;
}

// A missing method is stored as no value, and without a context nothing is inserted.
void insertPayment(
    Invoice& invoice, double amount, const Date& day, std::optional<PaymentMethod> method, const Date& createdAt)
{
    if (InvoicePayment* row = insertRow(invoice, InvoicePayment::Kind::payment, amount, day, createdAt))
        row->setMethodRaw(method ? std::optional<QString>(method->rawValue()) : std::nullopt);
}

void insertSettlement(Invoice& invoice, double amount, const Date& day, SettlementReason reason, const Date& createdAt)
{
    if (InvoicePayment* row = insertRow(invoice, InvoicePayment::Kind::settlement, amount, day, createdAt))
        row->setReasonRaw(reason.rawValue());
}

// Deletes the rows whose ids are in the set and ignores ids without a row, so callers may pass the
// ids of derived entries too.
void deleteRows(Invoice& invoice, const QSet<QUuid>& ids)
{
    for (InvoicePayment* row : invoice.paymentRows()) {
        if (!ids.contains(row->id()))
            continue;
        row->setInvoice(nullptr);
        if (ObjectContext* context = row->managedObjectContext())
            context->deleteObject(row);
    }
}

QSet<QUuid> idsOf(const QList<InvoicePaymentLedger::Entry>& entries)
{
    QSet<QUuid> ids;
    for (const InvoicePaymentLedger::Entry& entry : entries)
        ids.insert(entry.id);
    return ids;
}

// Closing step of the operations here. It has to come after the last row change, because the
// status is recomputed from the rows.
void finish(Invoice& invoice)
{
    InvoicePaymentLedger::applyStatus(invoice);
    invoice.setUpdatedAt(Date::now());
}

} // namespace

// Books one payment and, if asked, a settlement for what then remains open. Returns false when the
// invoice accepts no payment or the amount is below one cent.
bool InvoicePaymentLedger::recordPayment(Invoice& invoice, double amount, bool payRemaining, const Date& date,
    std::optional<PaymentMethod> method, const RemainderHandling& remainder)
{
    if (!InvoicePaymentRules::acceptsPayment(invoice))
        return false;
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    const double open = ledger.openAmount();
    // With payRemaining the passed amount is ignored and the whole open amount is taken.
    const double paid = roundedToCents(payRemaining ? open : amount);

    if (wholeCents(paid) < 1) {
        // Nothing due and nothing booked: the invoice is marked paid without a row.
        if (wholeCents(ledger.amountDue) < 1 && invoice.paymentRows().isEmpty()
            && !ledger.legacyMark) {
            ArchivedPaymentState::refresh(invoice);
            invoice.setStatusRaw(DocumentStatus(DocumentStatus::paid).rawValue());
            invoice.setPaidDate(DateFormatting::noon(date));
            invoice.setPaidAmountValue(0.0);
            invoice.setPaidMethod(method);
            invoice.setUpdatedAt(Date::now());
            return true;
        }
        // Too small an amount on any other invoice is refused before anything has been changed.
        return false;
    }

    // Must come before the first insert: derived payments are stored only while the invoice has no
    // rows, so a new row would keep earlier ones from being written.
    storeDerivedPayments(invoice, {});
    // Read once and used for both rows, since equal creation times are what later removes the
    // settlement together with its payment.
    const Date bookedAt = Date::now();
    insertPayment(invoice, paid, date, method, bookedAt);
    if (!remainder.isKeepOpen()) {
        // With 100.00 open and 97.00 paid, a settlement of 3.00 is booked. An exact payment or an
        // overpayment leaves no positive rest and books none.
        const double rest = roundedToCents(open - paid);
        if (wholeCents(rest) > 0)
            insertSettlement(invoice, rest, date, *remainder.settleReason, bookedAt);
    }
    finish(invoice);
    return true;
}

// Tells whether the given amount, together with the payments already booked, reaches the due sum
// less the discount of a tier whose deadline was kept. Changes nothing.
bool InvoicePaymentLedger::qualifiesForSkonto(const Invoice& invoice, const Date& date, double amount) const
{
    if (!requestsPayment || isSettled() || invoice.usesDirectDebit() || wholeCents(amount) < 1)
        return false;
    const QList<SkontoTier> tiers = SkontoTier::tiers(invoice);
    if (tiers.isEmpty())
        return false;
    const qint64 paid = wholeCents(paymentEntriesTotal() + amount);
    const qint64 due = wholeCents(amountDue);
    // A sum that covers the full amount needs no discount.
    if (paid >= due)
        return false;
    const double base = DocumentPaymentState::openAmount(amountDue, invoice);

    // The new payment and all earlier ones must lie within the deadline; one late part payment
    // rules the tier out.
    QList<QDate> days = { date.localDay() };
    for (const Entry& entry : entries) {
        if (entry.isPayment())
            days.append(entry.date.localDay());
    }
    const QDate invoiceDay = invoice.invoiceDate().localDay();
    for (const SkontoTier& tier : tiers) {
        const QDate moved = invoiceDay.addDays(tier.days);
        // The deadline day itself still counts: an invoice of 1 March with 14 days runs to 15
        // March. If adding the days gives no valid date, the invoice day is the deadline.
        const QDate deadline = moved.isValid() ? moved : invoiceDay;
        if (!std::all_of(days.cbegin(), days.cend(), [&](const QDate& day) { return day <= deadline; }))
            continue;
        // Compared in whole cents to keep floating point noise out. With 1000.00 due, a base of
        // 1000.00 and 2 percent, the discount is 2000 cents, so 98000 cents paid are enough.
        const qint64 discount = wholeCents(roundedToCents(tier.percent * base / 100));
        if (paid >= due - discount)
            return true;
    }
    return false;
}

// A settlement goes alone. A payment takes along the settlements booked in the same step, as
// otherwise the rest would stay written off without the payment it belonged to.
QList<InvoicePaymentLedger::Entry> InvoicePaymentLedger::entriesToRemove(const Entry& entry) const
{
    if (entry.isSettlement())
        return { entry };
    QList<Entry> result;
    for (const Entry& candidate : entries) {
        // Same creation time and same source mark a settlement as part of this payment's booking.
        // Settlements booked by another document are left out even if the times agree.
        const bool restSettlement = candidate.isSettlement() && candidate.createdAt == entry.createdAt
            && candidate.source == entry.source && !(candidate.reason && candidate.reason->isBookedByDocument());
        if (candidate.id == entry.id || restSettlement)
            result.append(candidate);
    }
    return result;
}

// Removes an entry by id, whether it is a stored row or derived. Returns false when payments are
// locked, the id is unknown or the entry is a settlement that a document booked.
bool InvoicePaymentLedger::removeEntry(const QUuid& id, Invoice& invoice)
{
    if (invoice.paymentsLocked())
        return false;
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    const auto found
        = std::find_if(ledger.entries.cbegin(), ledger.entries.cend(), [&](const Entry& e) { return e.id == id; });
    if (found == ledger.entries.cend())
        return false;
    // Such settlements go through the operations of the document that booked them, such as
    // removeFinalInvoiceSettlements.
    if (found->isSettlement() && found->reason && found->reason->isBookedByDocument())
        return false;
    const QSet<QUuid> ids = idsOf(ledger.entriesToRemove(*found));
    // The ids serve twice: derived payments among them are not written as rows, and rows among
    // them are deleted next. The remaining derived payments become rows and so outlive the
    // removal.
    storeDerivedPayments(invoice, ids);
    deleteRows(invoice, ids);
    finish(invoice);
    return true;
}

// Deletes the rows with the final invoice reason and leaves payments and other settlements in
// place. It does not touch the link to the final invoice; callers clear that.
void InvoicePaymentLedger::removeFinalInvoiceSettlements(Invoice& deposit)
{
    if (deposit.documentTypeRaw() != QStringLiteral("deposit"))
        return;
    QSet<QUuid> ids;
    for (const InvoicePayment* row : deposit.paymentRows()) {
        if (row->reasonRaw() == SettlementReason(SettlementReason::finalInvoice).rawValue())
            ids.insert(row->id());
    }
    // Without such a row, status and change time stay as they are.
    if (ids.isEmpty())
        return;
    ArchivedPaymentState::refresh(deposit);
    deleteRows(deposit, ids);
    finish(deposit);
}

// Settles an ordinary invoice by the credited sum, but never by more than is open. Credits below
// one cent and invoices with nothing open are left unchanged.
void InvoicePaymentLedger::bookCreditNoteSettlement(Invoice& original, double credited, const Date& date)
{
    if (!original.documentType().isOrdinaryInvoice() || wholeCents(credited) < 1
        || wholeCents(InvoicePaymentLedger::of(original).openAmount()) < 1)
        return;
    ArchivedPaymentState::refresh(original);
    storeDerivedPayments(original, {});
    // The open amount is read again after derived payments were stored. A credit of 150.00 on
    // 100.00 open books 100.00.
    const double amount = std::min(roundedToCents(credited), InvoicePaymentLedger::of(original).openAmount());
    if (wholeCents(amount) < 1)
        return;
    insertSettlement(original, amount, date, SettlementReason::creditNote, Date::now());
    finish(original);
}

// Deletes every row, settlements booked by documents included, and recomputes the status. Derived
// payments are not stored first, as nothing is meant to remain.
bool InvoicePaymentLedger::revertPayments(Invoice& invoice)
{
    if (invoice.paymentsLocked())
        return false;
    ArchivedPaymentState::refresh(invoice);
    QSet<QUuid> ids;
    for (const InvoicePayment* row : invoice.paymentRows())
        ids.insert(row->id());
    deleteRows(invoice, ids);
    finish(invoice);
    return true;
}

// Deletes no rows; the refresh and the recomputed status do the work. Returns false when payments
// are locked or the ledger has no legacy mark.
bool InvoicePaymentLedger::discardLegacyMark(Invoice& invoice)
{
    if (invoice.paymentsLocked() || !InvoicePaymentLedger::of(invoice).legacyMark)
        return false;
    ArchivedPaymentState::refresh(invoice);
    finish(invoice);
    return true;
}

// Takes back the last payment with its remainder settlement and marks the invoice as returned. The
// mark is set even when the ledger has no payment to take back.
bool InvoicePaymentLedger::recordDirectDebitReturn(Invoice& invoice, const Date& date)
{
    if (invoice.paymentsLocked())
        return false;
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    if (const std::optional<Entry> last = ledger.lastPayment()) {
        const QSet<QUuid> ids = idsOf(ledger.entriesToRemove(*last));
        storeDerivedPayments(invoice, ids);
        deleteRows(invoice, ids);
        applyStatus(invoice);
    }
    invoice.setDirectDebitReturned(true);
    invoice.setDirectDebitReturnDate(date);
    invoice.setUpdatedAt(Date::now());
    return true;
}

// Turns payments that the ledger only derives into rows, so that later row changes do not lose
// them. Entries listed in the exception set are skipped, and derived settlements are not stored.
void InvoicePaymentLedger::storeDerivedPayments(Invoice& invoice, const QSet<QUuid>& except)
{
    ArchivedPaymentState::refresh(invoice);
    // Existing rows end the call, which keeps repeated calls from storing the same payments twice.
    // The refresh above has run by then in either case.
    if (!invoice.paymentRows().isEmpty() || !invoice.documentType().isOrdinaryInvoice())
        return;
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    for (const Entry& entry : derivedEntries(invoice, ledger.amountDue)) {
        if (entry.isPayment() && !except.contains(entry.id))
            insertPayment(invoice, entry.amount, entry.date, entry.method, entry.createdAt);
    }
}
