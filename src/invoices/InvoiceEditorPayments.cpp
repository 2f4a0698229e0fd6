// The editor's due date, early-payment discounts, payment rows and deposit deductions.
#include "invoices/InvoiceEditorViewModel.h"

#include "invoices/LineItemRules.h"

#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentRules.h"
#include "tax/Money.h"

#include <algorithm>

// A correction keeps a due date of its own. For the other types it follows from the invoice date:
// 1 March with a term of 14 days gives 15 March.
Date InvoiceEditorViewModel::dueDate() const
{
    if (m_documentType == DocumentType::correction)
        return m_correctionDueDate;
    return m_invoiceDate.addingDays(m_paymentTermDays);
}

// Stores the chosen date as a payment term, the reverse of dueDate, except for a correction. Whole
// local days are counted and clamped, so a date before the invoice date gives a term of 0 and the
// due date falls on the invoice date. An invalid date gives 0 as well.
void InvoiceEditorViewModel::setDueDate(const Date& date)
{
    if (m_documentType == DocumentType::correction) {
        setCorrectionDueDate(date);
        return;
    }
    const QDate from = m_invoiceDate.localDay();
    const QDate to = date.localDay();
    int days = 0;
    if (from.isValid() && to.isValid()) {
        const qint64 count = from.daysTo(to);
        days = int(std::clamp<qint64>(count, 0, LineItemRules::maximumPaymentTermDays));
    }
    setPaymentTermDays(days);
}

// Where both the company and the client allow direct debit, the discount applies only while it is
// switched off. Otherwise the switch has no say.
bool InvoiceEditorViewModel::skontoApplies() const
{
    if (!isOrdinaryInvoiceType())
        return false;
    if (m_companySupportsSEPADirectDebit && m_selectedClient != nullptr && m_selectedClient->usesDirectDebit())
        return !m_useDirectDebit;
    return true;
}

Date InvoiceEditorViewModel::skontoDeadline() const
{
    return m_invoiceDate.addingDays(m_skontoDays);
}

Date InvoiceEditorViewModel::skonto2Deadline() const
{
    return m_invoiceDate.addingDays(m_skonto2Days);
}

// Proposes what is still open: with 100.00 due and 60.00 entered the new row gets 40.00, and with
// 120.00 entered it gets 0 instead of a negative amount.
void InvoiceEditorViewModel::addPayment()
{
    const double due = amountDue();
    const double amount = m_payments.isEmpty() ? due : Money::roundedToCents(due - paymentsTotal());
    PaymentDraft draft;
    draft.id = QUuid::createUuid();
    draft.date = DateFormatting::noon(Date::now());
    draft.amount = std::max(0.0, amount);
    // The two signals have to enclose the change, so that listeners can still read the old list at
    // the first one.
    Q_EMIT aboutToChange(Field::payments);
    m_payments.append(draft);
    Q_EMIT changed(Field::payments);
}

// Both signals are sent even when no row has the id.
void InvoiceEditorViewModel::removePayment(const QUuid& id)
{
    Q_EMIT aboutToChange(Field::payments);
    m_payments.removeIf([&id](const PaymentDraft& draft) { return draft.id == id; });
    Q_EMIT changed(Field::payments);
}

// Rounds each payment before adding it, so the total matches the rows in cents: twice 10.004 gives
// 20.00, not 20.01. The last rounding removes what adding doubles leaves behind.
double InvoiceEditorViewModel::paymentsTotal() const
{
    double sum = 0;
    for (const PaymentDraft& draft : m_payments)
        sum += Money::roundedToCents(draft.amount);
    return Money::roundedToCents(sum);
}

// A payment without a method does not count as cash, so a single such row makes this false.
bool InvoiceEditorViewModel::isPaidInCashInFull() const
{
    if (m_payments.isEmpty())
        return false;
    if (Money::wholeCents(paymentsTotal()) < Money::wholeCents(amountDue()))
        return false;
    return std::all_of(m_payments.cbegin(), m_payments.cend(),
        [](const PaymentDraft& draft) { return draft.method && *draft.method == PaymentMethod::cash; });
}

// The result follows the order of the available deposits, and a selected id that is not among them
// is dropped.
QList<Invoice*> InvoiceEditorViewModel::selectedDeposits() const
{
    QList<Invoice*> chosen;
    for (Invoice* deposit : m_availableDeposits) {
        if (m_selectedDepositIDs.contains(deposit->id()))
            chosen.append(deposit);
    }
    return chosen;
}

// A status that cannot be read counts as not issued.
bool InvoiceEditorViewModel::isIssuedDeposit(const Invoice& invoice)
{
    if (invoice.documentTypeRaw() != DocumentType(DocumentType::deposit).rawValue() || invoice.isTrashed())
        return false;
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return status
        && (*status == DocumentStatus::sent || *status == DocumentStatus::paid || *status == DocumentStatus::overdue);
}

// Adds up what was received on each deposit, not what was billed. Selected deposits that are not
// issued add nothing.
double InvoiceEditorViewModel::deductionsTotal() const
{
    double total = 0;
    for (const Invoice* deposit : selectedDeposits()) {
        if (isIssuedDeposit(*deposit))
            total += InvoicePaymentRules::receivedAmount(*deposit);
    }
    return total;
}
