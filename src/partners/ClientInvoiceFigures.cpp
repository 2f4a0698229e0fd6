// The invoice figures of a client.
#include "partners/ClientInvoiceFigures.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "tax/Money.h"

ClientInvoiceFigures ClientInvoiceFigures::of(const Client& client)
{
    ClientInvoiceFigures figures;
    double sum = 0;
    // Read through the relationship, without the date order the detail's rows need; a fetch by client
    // measured slower on a store of 100,000 invoices.
    for (const Invoice* invoice : client.invoices()) {
        if (!invoice || invoice->isDeleted() || invoice->isTrashed())
            continue;
        ++figures.count;
        sum += invoice->grossTotal();
    }
    figures.total = Money::roundedToCents(sum);
    return figures;
}
