// The invoice figures of a client.
#include "partners/ClientInvoiceFigures.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "payments/InvoiceAmountFigures.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <QSet>

namespace {

// The clients whose figures the store does not tell yet: those of invoices inserted, changed or
// deleted without a save, before and after the change.
QSet<const ManagedObject*> clientsWithUnsavedInvoices(ObjectContext& context)
{
    QSet<const ManagedObject*> clients;
    if (!context.hasChanges())
        return clients;
    for (const QList<ManagedObject*>& objects : { context.insertedObjects(), context.updatedObjects(), context.deletedObjects() }) {
        for (const ManagedObject* object : objects) {
            const Invoice* invoice = ManagedObject::as<Invoice>(object);
            if (!invoice)
                continue;
            if (!invoice->isDeleted())
                clients.insert(invoice->client());
            if (!invoice->isInserted())
                clients.insert(invoice->committedValues({ QStringLiteral("client") }).value(QStringLiteral("client")).value<ManagedObject*>());
        }
    }
    clients.remove(nullptr);
    return clients;
}

} // namespace

ClientInvoiceFigures ClientInvoiceFigures::of(const Client& client)
{
    QList<const Invoice*> invoices;
    // Read through the relationship, without the date order the detail's rows need.
    for (const Invoice* invoice : client.invoices()) {
        if (invoice)
            invoices.append(invoice);
    }
    return of(invoices);
}

ClientInvoiceFigures ClientInvoiceFigures::of(const QList<const Invoice*>& invoices)
{
    ClientInvoiceFigures figures;
    double sum = 0;
    for (const Invoice* invoice : invoices) {
        if (InvoiceAmountFigures::countsAsInvoice(*invoice))
            ++figures.count;
        sum += InvoiceAmountFigures::clientTotalShare(*invoice);
    }
    figures.total = Money::roundedToCents(sum);
    return figures;
}

QHash<const Client*, ClientInvoiceFigures> ClientInvoiceFigures::of(
    const QList<const Client*>& clients, ObjectContext& context, int* reads)
{
    QHash<const Client*, ClientInvoiceFigures> figures;
    const auto counted = [reads] {
        if (reads)
            ++*reads;
    };
    const QSet<const ManagedObject*> unsaved = clientsWithUnsavedInvoices(context);
    QVariantList stored;
    QHash<qint64, const Client*> byKey;
    for (const Client* client : clients) {
        if (!client || figures.contains(client))
            continue;
        if (client->objectID().isTemporary() || unsaved.contains(client)) {
            counted();
            figures.insert(client, of(*client));
            continue;
        }
        // Clients without invoices get no row of the grouped read.
        figures.insert(client, {});
        stored.append(QVariant::fromValue(client->objectID()));
        byKey.insert(client->objectID().primaryKey(), client);
    }
    if (stored.isEmpty())
        return figures;

    // The amounts due come from the documents' lines and deductions, which no grouped sum of the
    // store knows: one read of the issued documents, then the same rule as through the relationship.
    FetchRequest request(Invoice::entityDescription());
    request.predicate = Predicate::in(QStringLiteral("client"), stored)
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        && Predicate::notEqual(QStringLiteral("statusRaw"), DocumentStatus(DocumentStatus::draft).rawValue());
    counted();
    const Result<QList<ManagedObject*>> rows = context.fetch(request);
    if (!rows) {
        // An unreadable store still shows what the relationships know.
        for (const QVariant& id : std::as_const(stored)) {
            const Client* client = byKey.value(id.value<ObjectID>().primaryKey());
            figures.insert(client, of(*client));
        }
        return figures;
    }
    QHash<const Client*, QList<const Invoice*>> invoicesOf;
    for (const ManagedObject* object : rows.value()) {
        const Invoice* invoice = ManagedObject::as<Invoice>(object);
        if (!invoice || !invoice->client())
            continue;
        const Client* client = byKey.value(invoice->client()->objectID().primaryKey());
        if (client)
            invoicesOf[client].append(invoice);
    }
    for (auto it = invoicesOf.cbegin(); it != invoicesOf.cend(); ++it)
        figures.insert(it.key(), of(it.value()));
    return figures;
}
