// The invoice figures of a client.
#include "partners/ClientInvoiceFigures.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

ClientInvoiceFigures ClientInvoiceFigures::of(const Client& client)
{
    QList<Invoice*> invoices;
    if (ObjectContext* context = client.managedObjectContext()) {
        // One query with the values, instead of faulting in every invoice of the relationship one by one;
        // unsaved changes of the context take part as usual.
        FetchRequest request = Invoice::fetchRequest().where(
            Predicate::equal(QStringLiteral("client"), QVariant::fromValue<ManagedObject*>(const_cast<Client*>(&client))));
        request.returnsObjectsAsFaults = false;
        Result<QList<Invoice*>> fetched = context->fetch<Invoice>(request);
        invoices = fetched ? fetched.value() : client.invoices();
    } else {
        invoices = client.invoices();
    }
    ClientInvoiceFigures figures;
    double sum = 0;
    for (const Invoice* invoice : std::as_const(invoices)) {
        if (!invoice || invoice->isDeleted() || invoice->isTrashed())
            continue;
        ++figures.count;
        sum += invoice->grossTotal();
    }
    figures.total = Money::roundedToCents(sum);
    return figures;
}
