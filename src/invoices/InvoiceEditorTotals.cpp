// The totals the editor shows, from the amount engine of the e-invoice.
#include "invoices/InvoiceEditorViewModel.h"

EInvoiceAmounts InvoiceEditorViewModel::amounts() const
{
    return {};
}

double InvoiceEditorViewModel::amountDue() const
{
    return 0;
}

double InvoiceEditorViewModel::amountStillOpen() const
{
    return 0;
}

double InvoiceEditorViewModel::laborCostTotal() const
{
    return 0;
}

bool InvoiceEditorViewModel::showsLaborCost(const CompanyProfile* company) const
{
    Q_UNUSED(company);
    return false;
}

std::optional<MarginScheme> InvoiceEditorViewModel::marginScheme() const
{
    return std::nullopt;
}

std::optional<double> InvoiceEditorViewModel::marginVAT() const
{
    return std::nullopt;
}

double InvoiceEditorViewModel::rateNetAmount(const QList<LineItemFormData>& rows, double rate) const
{
    Q_UNUSED(rows);
    Q_UNUSED(rate);
    return 0;
}

InvoiceEditorViewModel::DiscountReductions InvoiceEditorViewModel::discountReductionsByRate() const
{
    return {};
}
