// What the payments card of an invoice shows and does, read anew from the ledger each time: title
// and symbol, one row per entry, what is paid and what is open or overpaid, the texts of its
// alerts and of a paid mark of an older version, and each change saved or undone as a whole.
#pragma once

#include "payments/InvoicePaymentLedger.h"

#include "store/Error.h"

#include <QString>

#include <functional>
#include <optional>

class Invoice;
class ObjectContext;

namespace InvoicePaymentsCardState {

struct Heading
{
    QString title;
    QString symbol;
};

struct Row
{
    InvoicePaymentLedger::Entry entry;
    QString dateText;
    QString detailText;
    QString amountText;
    QString symbol;
    // Shown with a trash button: payment actions are offered and it is no final-invoice settlement.
    bool removable = false;
};

struct Summary
{
    double paidAmount = 0;
    // "Restbetrag": the open amount; none when settled or overpaid.
    std::optional<double> rest;
    // The entries exceed the amount due by at least a cent.
    std::optional<double> excess;
};

// How a change of the card ended.
enum class ChangeOutcome : quint8 { changed, refused, saveFailed };

Heading heading(const Invoice& invoice);
QList<Row> rows(const Invoice& invoice);
Summary summary(const Invoice& invoice);
// Issued, not cancelled, and payments recorded on a document that asks for them.
bool showsPaymentActions(const Invoice& invoice);
// The revert button: payment actions and at least one entry.
bool showsRevert(const Invoice& invoice);
// The adopt and discard buttons of the paid-mark block: an issued invoice with status paid.
bool showsLegacyMarkActions(const Invoice& invoice);

QString detailText(const Invoice& invoice, const InvoicePaymentLedger::Entry& entry);
QString removeMessage(const Invoice& invoice, const InvoicePaymentLedger::Entry& entry);
QString legacyMarkText(const Invoice& invoice, const InvoicePaymentLedger::LegacyMark& mark);

// Runs one ledger operation and saves the context, also after a refusal. A failed save rolls the
// context back, logs under "Aktion" and hands out the error.
ChangeOutcome performLedgerChange(Invoice& invoice, ObjectContext& context,
    const std::function<bool(Invoice&)>& operation, std::optional<Error>* error = nullptr);

} // namespace InvoicePaymentsCardState
