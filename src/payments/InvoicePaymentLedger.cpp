// The payment ledger of an invoice and the mirror it writes back into the invoice.
#include "payments/InvoicePaymentLedger.h"


#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "tax/Money.h"

#include <algorithm>

using Money::roundedToCents;
using Money::wholeCents;

namespace {

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

InvoicePaymentLedger::Entry InvoicePaymentLedger::Entry::fromPayment(const InvoicePayment& payment)
{
    Entry entry;
    entry.id = payment.id();
    entry.date = payment.date();
    entry.createdAt = payment.createdAt();
    // Rounding each row on entry keeps later sums and comparisons on cents.
    entry.amount = roundedToCents(payment.amount());
    entry.kind = InvoicePayment::Kind::fromStored(payment.kindRaw());
    // The kind decides which text is read at all; the other field stays empty even when the row
    // holds something there.
    if (entry.isPayment())
        entry.method = PaymentMethod::fromStored(payment.methodRaw());
    else
        entry.reason = SettlementReason::fromStored(payment.reasonRaw());
    entry.source = Source::stored;
    return entry;
}

bool InvoicePaymentLedger::Entry::precedes(const Entry& other) const
{
    if (date != other.date)
        return date < other.date;
    if (createdAt != other.createdAt)
        return createdAt < other.createdAt;
    // The kinds differ here, so exactly one of the two is a payment, and this entry goes first
    // only if it is that one.
    if (kind != other.kind)
        return isPayment();
    // The id settles the last ties, so the order does not hang on the order in which the rows
    // arrive.
    return idText(id) < idText(other.id);
}

InvoicePaymentLedger::InvoicePaymentLedger(const Invoice& invoice, const EInvoiceAmounts& amounts)
    : amountDue(amountDueOf(invoice, amounts))
    , requestsPayment(invoice.documentType().isOrdinaryInvoice())
{
    const QList<Entry> stored = storedEntries(invoice);
    // Stored rows win outright over the paid fields, which are turned into entries only when there
    // is no row. A document that asks for no payment keeps its rows but gets neither a legacy mark
    // nor derived entries.
    if (!stored.isEmpty() || !requestsPayment) {
        entries = stored;
        if (requestsPayment)
            legacyMark = legacyMarkOf(invoice, stored, amountDue);
        return;
    }
    entries = derivedEntries(invoice, amountDue);
    // The flag stays set beside the derived entries. With an amount due of zero nothing is
    // derived, and the flag alone makes the invoice count as settled.
    markedPaidWithoutEntries = isMarkedPaidWithoutEntries(invoice);
    if (markedPaidWithoutEntries)
        markedPaidDate = invoice.paidDate().value_or(invoice.invoiceDate());
}

InvoicePaymentLedger InvoicePaymentLedger::of(const Invoice& invoice)
{
    return InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice));
}

double InvoicePaymentLedger::amountDueOf(const Invoice& invoice, const EInvoiceAmounts& amounts)
{
    // InvoiceAmountFigures::storedAmountDue takes the same rounding steps from the stored gross;
    // change both together, or lists and ledger can differ by a cent.
    const double gross = roundedToCents(amounts.grandTotal());
    if (!invoice.subtractsDepositDeductions())
        return gross;
    return roundedToCents(gross - roundedToCents(invoice.depositDeductionsGross()));
}

double InvoicePaymentLedger::total(const QList<Entry>& entries)
{
    double sum = 0;
    for (const Entry& entry : entries)
        sum += entry.amount;
    return roundedToCents(sum);
}

bool InvoicePaymentLedger::isSettled() const
{
    if (!requestsPayment)
        return false;
    if (legacyMark || markedPaidWithoutEntries)
        return true;
    // Without the check for entries, an unpaid invoice over 0.00 would count as settled, since 0
    // >= 0 holds. Whole cents make the comparison exact: 99.99 against 100.00 is 9999 against
    // 10000 and stays open.
    return !entries.isEmpty() && wholeCents(total(entries)) >= wholeCents(amountDue);
}

double InvoicePaymentLedger::paidAmount() const
{
    QList<Entry> paid;
    for (const Entry& entry : entries) {
        // A settlement with another reason, or with none, is left out: a payment of 97 with a fee
        // settlement of 3 gives 100, with any other settlement of 3 it gives 97.
        if (entry.isPayment() || entry.reason == SettlementReason::fees)
            paid.append(entry);
    }
    return total(paid);
}

double InvoicePaymentLedger::paymentEntriesTotal() const
{
    QList<Entry> payments;
    std::copy_if(
        entries.cbegin(), entries.cend(), std::back_inserter(payments), [](const Entry& e) { return e.isPayment(); });
    return total(payments);
}

std::optional<PaymentMethod> InvoicePaymentLedger::commonPaymentMethod() const
{
    std::optional<PaymentMethod> common;
    bool any = false;
    for (const Entry& entry : entries) {
        if (!entry.isPayment())
            continue;
        // `any` guards the read of `common`, which is still empty at the first payment.
        if (!entry.method || (any && *entry.method != *common))
            return std::nullopt;
        common = entry.method;
        any = true;
    }
    return common;
}

std::optional<InvoicePaymentLedger::Entry> InvoicePaymentLedger::settlingEntry() const
{
    const qint64 due = wholeCents(amountDue);
    qint64 running = 0;
    for (const Entry& entry : entries) {
        // Payments and settlements count alike, and the result depends on ledger order. For 100
        // due, entries of 60, 40 and 10 return the second one. With a due of zero or less the
        // first entry already qualifies.
        running += wholeCents(entry.amount);
        if (running >= due)
            return entry;
    }
    return std::nullopt;
}

std::optional<Date> InvoicePaymentLedger::settledDate() const
{
    if (!isSettled())
        return std::nullopt;
    // A legacy mark exists only where the rows fall short of the amount due, so its own date goes
    // before any entry's. The marked-paid date serves an invoice marked paid for which no entry
    // could be derived.
    const std::optional<Entry> settling = settlingEntry();
    if (!legacyMark && settling)
        return settling->date;
    if (legacyMark && legacyMark->date)
        return legacyMark->date;
    if (markedPaidDate)
        return markedPaidDate;
    return settling ? std::optional<Date>(settling->date) : std::nullopt;
}

std::optional<InvoicePaymentLedger::Entry> InvoicePaymentLedger::lastPayment() const
{
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->isPayment())
            return *it;
    }
    return std::nullopt;
}

bool InvoicePaymentLedger::hasStoredEntries() const
{
    return std::any_of(
        entries.cbegin(), entries.cend(), [](const Entry& e) { return e.source == Entry::Source::stored; });
}

double InvoicePaymentLedger::openAmount() const
{
    if (!requestsPayment)
        return 0;
    // Paid marks are not looked at: with 100 due, one row of 40 and a legacy mark this gives 60
    // although isSettled() is true. InvoiceAmountFigures::of therefore asks isSettled() first.
    const double open = roundedToCents(amountDue - total(entries));
    return open < 0 ? 0 : open;
}

QList<InvoicePaymentLedger::Entry> InvoicePaymentLedger::storedEntries(const Invoice& invoice)
{
    QList<Entry> result;
    for (const InvoicePayment* row : invoice.paymentRows())
        result.append(Entry::fromPayment(*row));
    // settlingEntry() and lastPayment() walk the list as it stands and rely on this order.
    std::stable_sort(result.begin(), result.end(), [](const Entry& a, const Entry& b) { return a.precedes(b); });
    return result;
}

bool InvoicePaymentLedger::isMarkedPaidWithoutEntries(const Invoice& invoice)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    if (status == DocumentStatus::paid)
        return true;
    // A paid date alone counts only with a draft, cancelled or unreadable status; on a sent or
    // overdue invoice it is no paid mark.
    return invoice.paidDate() && (!status || *status == DocumentStatus::draft || *status == DocumentStatus::cancelled);
}

QUuid InvoicePaymentLedger::derivedID(const QUuid& invoiceID, quint8 bits)
{
    // The result depends only on the invoice's id, so each rebuilt ledger gives its derived
    // entries the same ids, and the different bits keep payment and settlement apart.
    QByteArray bytes = invoiceID.toRfc4122();
    bytes[15] = char(quint8(bytes[15]) ^ bits);
    return QUuid::fromRfc4122(bytes);
}

QList<InvoicePaymentLedger::Entry> InvoicePaymentLedger::derivedEntries(const Invoice& invoice, double amountDue)
{
    if (!isMarkedPaidWithoutEntries(invoice))
        return {};
    const Date day = invoice.paidDate().value_or(invoice.invoiceDate());
    const std::optional<double> stored = invoice.paidAmountValue();
    // No stored amount means the full amount due was paid, and a negative one counts as 0. With
    // 100 due, a stored 97 gives a payment of 97 and a settlement of 3, and a stored 0 gives only
    // a settlement of 100.
    const double paid = roundedToCents(stored ? std::max(0.0, *stored) : amountDue);

    QList<Entry> result;
    if (wholeCents(paid) >= 1) {
        Entry payment;
        payment.id = derivedID(invoice.id(), 0x01);
        payment.date = day;
        payment.amount = paid;
        payment.kind = InvoicePayment::Kind::payment;
        payment.method = PaymentMethod::fromStored(invoice.paidMethodRaw());
        payment.createdAt = day;
        payment.source = Entry::Source::derived;
        result.append(payment);
    }
    // An overpayment leaves a negative rest and so no settlement: 120 stored for 100 due stays one
    // payment of 120.
    const double rest = roundedToCents(amountDue - paid);
    if (wholeCents(rest) > 0) {
        Entry settlement;
        settlement.id = derivedID(invoice.id(), 0x02);
        settlement.date = day;
        settlement.amount = rest;
        settlement.kind = InvoicePayment::Kind::settlement;
        // Both entries share date and booking moment, so precedes() falls through to the kind and
        // agrees with the order of appending. No reason is set, which keeps the rest out of
        // paidAmount().
        settlement.createdAt = day;
        settlement.source = Entry::Source::derived;
        result.append(settlement);
    }
    return result;
}

std::optional<InvoicePaymentLedger::LegacyMark> InvoicePaymentLedger::legacyMarkOf(
    const Invoice& invoice, const QList<Entry>& entries, double amountDue)
{
    if (DocumentStatus::fromRawValue(invoice.statusRaw()) != DocumentStatus::paid)
        return std::nullopt;
    if (wholeCents(total(entries)) >= wholeCents(amountDue))
        return std::nullopt;
    const std::optional<Date> paidDate = invoice.paidDate();
    // A row on the same local day as the paid date is taken to explain the mark even if it falls
    // short, and the rows alone then decide. With 100 due and a row of 40 on that day the invoice
    // is not settled; with the row on another day the mark stands.
    if (paidDate && std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& entry) {
            return entry.date.localDay() == paidDate->localDay();
        }))
        return std::nullopt;
    const std::optional<double> amount = invoice.paidAmountValue();
    return LegacyMark { paidDate, amount ? std::optional<double>(roundedToCents(*amount)) : std::nullopt,
        PaymentMethod::fromStored(invoice.paidMethodRaw()) };
}

InvoicePaymentLedger::Mirror InvoicePaymentLedger::mirror(const Invoice& invoice)
{
    InvoicePaymentLedger rows(invoice, EInvoiceAmounts::forInvoice(invoice));
    // Only rows may speak here. If derived entries or paid marks stayed, a paid status would
    // confirm itself and could not fall back after the last row is removed.
    rows.entries = storedEntries(invoice);
    rows.legacyMark.reset();
    rows.markedPaidWithoutEntries = false;
    rows.markedPaidDate.reset();
    const bool settled = rows.isSettled();

    Mirror result;
    const DocumentStatus current = DocumentStatus::fromStored(invoice.statusRaw());
    result.status = current;
    // Only sent, overdue and paid ever change. A draft or cancelled invoice keeps its status but
    // still gets its paid fields from the rows, and a reopened invoice becomes sent, even if it
    // was overdue before.
    if ((current == DocumentStatus::sent || current == DocumentStatus::overdue) && settled)
        result.status = DocumentStatus::paid;
    else if (current == DocumentStatus::paid && !settled)
        result.status = DocumentStatus::sent;

    // A partly paid invoice leaves all three paid fields empty, so applyStatus() clears them.
    if (settled) {
        const std::optional<Entry> settling = rows.settlingEntry();
        result.paidDate = settling ? std::optional<Date>(settling->date) : std::nullopt;
        result.paidAmount = rows.paidAmount();
        result.paidMethod = rows.commonPaymentMethod();
    }
    return result;
}

// On a paid invoice without rows that asks for payment this sets the status to sent and clears the
// paid fields, because derived payments do not count in the mirror. They have to become rows
// first, which is what storeDerivedPayments() is for.
bool InvoicePaymentLedger::applyStatus(Invoice& invoice)
{
    const Mirror target = mirror(invoice);
    bool written = false;

    if (DocumentStatus::fromStored(invoice.statusRaw()) != target.status) {
        invoice.setStatusRaw(target.status.rawValue());
        written = true;
    }

    const std::optional<Date> paidDate = invoice.paidDate();
    // Comparing presence first makes the dereference of the target valid. Only the local day
    // counts, so another time on the same day is no change and the stored moment stays.
    if (paidDate.has_value() != target.paidDate.has_value()
        || (paidDate && paidDate->localDay() != target.paidDate->localDay())) {
        invoice.setPaidDate(target.paidDate);
        written = true;
    }

    const std::optional<double> paidAmount = invoice.paidAmountValue();
    if (paidAmount.has_value() != target.paidAmount.has_value()
        || (paidAmount && wholeCents(*paidAmount) != wholeCents(*target.paidAmount))) {
        invoice.setPaidAmountValue(target.paidAmount);
        written = true;
    }

    const std::optional<PaymentMethod> method = PaymentMethod::fromStored(invoice.paidMethodRaw());
    // With a stored method, a missing or different target is written; without one, only a present
    // target is.
    if (method ? (!target.paidMethod || *target.paidMethod != *method) : target.paidMethod.has_value()) {
        invoice.setPaidMethod(target.paidMethod);
        written = true;
    }
    return written;
}
