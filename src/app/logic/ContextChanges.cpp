// Change observation of the view context and the tests over its changes.
#include "app/logic/ContextChanges.h"

#include "model/Entities.h"

// Runs the given action when a batch of changes in the view context passes the given test. The
// static functions are building blocks for such tests: they hand anyChanged() a predicate that
// accepts the record itself and, depending on the function, objects that refer to it. They read
// only the batch and the objects' current relations and keep no state. The connection ends with
// this object, so whatever the test and the action capture must stay valid until then.
ContextChanges::ContextChanges(ObjectContext& viewContext, Test matches, std::function<void()> action, QObject* owner)
    : QObject(owner)
{
    connect(&viewContext, &ObjectContext::objectsDidChange, this,
        [matches = std::move(matches), action = std::move(action)](const ObjectChanges& changes) {
            // One batch runs the action at most once, even when several of its objects match.
            if (matches(changes))
                action();
        });
}

bool ContextChanges::anyChanged(const ObjectChanges& changes, const std::function<bool(const ManagedObject*)>& test)
{
    for (const QList<ManagedObject*>* list : { &changes.inserted, &changes.updated, &changes.refreshed }) {
        for (const ManagedObject* object : *list) {
            if (test(object))
                return true;
        }
    }
    return false;
}

bool ContextChanges::touches(const ManagedObject* record, const ObjectChanges& changes)
{
    return anyChanged(changes, [record](const ManagedObject* object) { return object == record; });
}

bool ContextChanges::touchesClient(const Client* client, const ObjectChanges& changes)
{
    return anyChanged(changes, [client](const ManagedObject* object) {
        if (object == client)
            return true;
        // Relations are read as they stand now: an invoice moved from client A to client B matches
        // B, not A.
        if (const auto* invoice = dynamic_cast<const Invoice*>(object))
            return invoice->client() == client;
        if (const auto* quote = dynamic_cast<const Quote*>(object))
            return quote->client() == client;
        return false;
    });
}

bool ContextChanges::touchesClientTemplates(const Client* client, const ObjectChanges& changes)
{
    return anyChanged(changes, [client](const ManagedObject* object) {
        if (object == client)
            return true;
        const auto* recurring = dynamic_cast<const RecurringInvoice*>(object);
        // Of the related objects only recurring invoices count here, while touchesClient() looks
        // at invoices and quotes.
        return recurring && recurring->client() == client;
    });
}

bool ContextChanges::touchesSupplier(const Supplier* supplier, const ObjectChanges& changes)
{
    return anyChanged(changes, [supplier](const ManagedObject* object) {
        if (object == supplier)
            return true;
        const auto* expense = dynamic_cast<const Expense*>(object);
        return expense && expense->supplier() == supplier;
    });
}

bool ContextChanges::touchesRecurringInvoice(const RecurringInvoice* recurringInvoice, const ObjectChanges& changes)
{
    return anyChanged(changes, [recurringInvoice](const ManagedObject* object) {
        if (object == recurringInvoice)
            return true;
        const auto* invoice = dynamic_cast<const Invoice*>(object);
        // Expects a real recurringInvoice: with null, a changed invoice whose recurringInvoice()
        // is null would match.
        return invoice && invoice->recurringInvoice() == recurringInvoice;
    });
}

bool ContextChanges::touches(const ManagedObject* record, const std::function<bool(const ManagedObject*)>& matching,
    const ObjectChanges& changes)
{
    // Capturing matching by reference is enough, as anyChanged() calls the lambda only before it
    // returns.
    return anyChanged(
        changes, [record, &matching](const ManagedObject* object) { return object == record || matching(object); });
}

bool ContextChanges::touches(
    const ManagedObject* record, const std::optional<QUuid>& invoiceID, const ObjectChanges& changes)
{
    if (!invoiceID)
        return false;
    return anyChanged(changes, [record, &invoiceID](const ManagedObject* object) {
        if (object == record)
            return true;
        const auto* invoice = dynamic_cast<const Invoice*>(object);
        // Compares identifiers, not addresses, so the caller needs no pointer to the invoice.
        return invoice && invoice->id() == *invoiceID;
    });
}
