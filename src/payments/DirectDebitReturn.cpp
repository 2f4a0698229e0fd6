// Reporting and withdrawing a returned direct debit.
#include "payments/DirectDebitReturn.h"

#include "payments/ArchivedPaymentState.h"
#include "payments/InvoicePaymentLedger.h"

#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Makes a reported direct debit return reversible by keeping the removed payment rows as JSON on
// the invoice. Reporting serialises the ledger entries before the return is recorded; withdrawing
// parses them, books them again if nothing speaks against it, and then clears every mark of the
// return. The key names written here are read by the check and by the booking, so all three must
// change together.
QJsonObject rowObject(const InvoicePaymentLedger::Entry& entry)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), entry.kind.rawValue());
    // Cents as a whole number, dates as seconds since the reference date: both read back exactly.
    object.insert(QStringLiteral("cents"), double(Money::wholeCents(entry.amount)));
    object.insert(QStringLiteral("date"), entry.date.secondsSinceReference());
    object.insert(QStringLiteral("createdAt"), entry.createdAt.secondsSinceReference());
    if (entry.method)
        object.insert(QStringLiteral("method"), entry.method->rawValue());
    if (entry.reason)
        object.insert(QStringLiteral("reason"), entry.reason->rawValue());
    return object;
}

// A missing key gives an undefined value, which is no string, so a method or reason left out when
// writing comes back as none.
std::optional<QString> optionalText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The kept rows; an unreadable text gives none, so that nothing half-read is booked.
std::optional<QJsonArray> keptRows(const Invoice& invoice)
{
    const std::optional<QString> json = invoice.directDebitReturnedPaymentsJSON();
    if (!json)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(json->toUtf8());
    if (!document.isArray())
        return std::nullopt;
    for (const QJsonValue& value : document.array()) {
        // A value that is not an object becomes an empty one and fails the check below. All rows
        // are checked before any is booked; method and reason may be absent.
        const QJsonObject object = value.toObject();
        if (!object.value(QStringLiteral("cents")).isDouble() || !object.value(QStringLiteral("date")).isDouble()
            || !object.value(QStringLiteral("createdAt")).isDouble() || !object.value(QStringLiteral("kind")).isString())
            return std::nullopt;
    }
    return document.array();
}

// Compares the time of entry, not the payment's own date: after a report at 10:00, a payment
// entered at 10:05 counts even if it is dated the day before. Settlements do not count, nor does a
// payment entered at exactly that moment.
bool paidAfter(const Invoice& invoice, const Date& moment)
{
    for (const InvoicePayment* row : invoice.paymentRows()) {
        if (row->kind() == InvoicePayment::Kind::payment && row->createdAt() > moment)
            return true;
    }
    return false;
}

void book(Invoice& invoice, const QJsonArray& rows)
{
    ObjectContext* context = invoice.managedObjectContext();
    if (!context)
        return;
    for (const QJsonValue& value : rows) {
        const QJsonObject object = value.toObject();
        auto* row = context->insert<InvoicePayment>();
        row->setKindRaw(object.value(QStringLiteral("kind")).toString());
        // Reverses the conversion to cents: 11900 becomes 119.00.
        row->setAmount(object.value(QStringLiteral("cents")).toDouble() / 100);
        row->setDate(Date(object.value(QStringLiteral("date")).toDouble()));
        // Restores the original time of entry, so the row does not look as if it had been entered
        // at the withdrawal.
        row->setCreatedAt(Date(object.value(QStringLiteral("createdAt")).toDouble()));
        row->setMethodRaw(optionalText(object, QStringLiteral("method")));
        row->setReasonRaw(optionalText(object, QStringLiteral("reason")));
        row->setInvoice(&invoice);
    }
}

// Called only for an invoice whose payments are locked. The two specific reasons are tested first;
// any other lock gets the general message.
QString refusal(const Invoice& invoice)
{
    if (invoice.documentType() == DocumentType::deposit && invoice.isSettledByFinalInvoice())
        return LocalizedStrings::text(QStringLiteral("directDebitReturn.refused.settledDeposit"));
    if (DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::cancelled)
        return LocalizedStrings::text(QStringLiteral("directDebitReturn.refused.cancelled"));
    return LocalizedStrings::text(QStringLiteral("payments.locked.message"));
}

} // namespace

namespace DirectDebitReturn {

bool offersSection(const Invoice& invoice)
{
    if (!invoice.usesDirectDebit())
        return false;
    const DocumentStatus status = DocumentStatus::fromStored(invoice.statusRaw());
    if (status == DocumentStatus::sent || status == DocumentStatus::overdue)
        return true;
    if (status != DocumentStatus::paid)
        return false;
    if (invoice.documentType() == DocumentType::deposit && invoice.isSettledByFinalInvoice())
        return false;
    // A paid status alone is not enough: without a payment entry in the ledger there is no
    // collection to take back.
    return InvoicePaymentLedger::of(invoice).lastPayment().has_value();
}

std::optional<QString> report(Invoice& invoice, const Date& now)
{
    if (invoice.paymentsLocked())
        return refusal(invoice);
    // The entries are collected before the return is recorded, because recording takes these rows
    // back.
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    QJsonArray removed;
    if (const std::optional<InvoicePaymentLedger::Entry> last = ledger.lastPayment()) {
        for (const InvoicePaymentLedger::Entry& entry : ledger.entriesToRemove(*last))
            removed.append(rowObject(entry));
    }
    InvoicePaymentLedger::recordDirectDebitReturn(invoice, now);
    // Without a payment nothing is stored, rather than an empty array, so a later withdrawal books
    // nothing and only clears the marks.
    invoice.setDirectDebitReturnedPaymentsJSON(removed.isEmpty()
            ? std::nullopt
            : std::optional<QString>(QString::fromUtf8(QJsonDocument(removed).toJson(QJsonDocument::Compact))));
    return std::nullopt;
}

void withdraw(Invoice& invoice, const Date& now)
{
    // Date and rows are read up front, since the end of this method clears both on the invoice.
    const std::optional<Date> reportedAt = invoice.directDebitReturnDate();
    const std::optional<QJsonArray> rows = keptRows(invoice);
    // Without a report date there is nothing to compare with, and the kept rows are booked.
    if (rows && !invoice.paymentsLocked() && !(reportedAt && paidAfter(invoice, *reportedAt))) {
        // Sealing must come before booking, or the archive would hold the state after the change.
        // The status follows last, once the rows are back.
        ArchivedPaymentState::refresh(invoice);
        book(invoice, *rows);
        InvoicePaymentLedger::applyStatus(invoice);
    }
    // Runs on every path, so kept rows that were not booked are dropped here for good.
    invoice.setDirectDebitReturnedPaymentsJSON(std::nullopt);
    invoice.setDirectDebitReturned(false);
    invoice.setDirectDebitReturnDate(std::nullopt);
    invoice.setUpdatedAt(now);
}

} // namespace DirectDebitReturn
