// The editor's due date, early-payment discounts, payment rows and deposit deductions.
#include "invoices/InvoiceEditorViewModel.h"

#include "model/Invoice.h"

Date InvoiceEditorViewModel::dueDate() const
{
    return m_invoiceDate;
}

void InvoiceEditorViewModel::setDueDate(const Date& date)
{
    Q_UNUSED(date);
}

bool InvoiceEditorViewModel::skontoApplies() const
{
    return false;
}

Date InvoiceEditorViewModel::skontoDeadline() const
{
    return m_invoiceDate;
}

Date InvoiceEditorViewModel::skonto2Deadline() const
{
    return m_invoiceDate;
}

void InvoiceEditorViewModel::addPayment() { }

void InvoiceEditorViewModel::removePayment(const QUuid& id)
{
    Q_UNUSED(id);
}

double InvoiceEditorViewModel::paymentsTotal() const
{
    return 0;
}

bool InvoiceEditorViewModel::isPaidInCashInFull() const
{
    return false;
}

QList<Invoice*> InvoiceEditorViewModel::selectedDeposits() const
{
    return {};
}

double InvoiceEditorViewModel::deductionsTotal() const
{
    return 0;
}
