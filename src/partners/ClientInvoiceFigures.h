// How many invoices of a client are outside the trash and what they come to, as the client list's
// cards and the client detail's header show them.
#pragma once

#include <QHash>
#include <QList>

class Client;
class ObjectContext;

struct ClientInvoiceFigures
{
    int count = 0;
    // The gross totals of every type and status, drafts included, rounded to cents.
    double total = 0;

    static ClientInvoiceFigures of(const Client& client);
    // The figures of several clients of `context` with one grouped read of the store. A client whose
    // invoices hold unsaved changes in the context (or that is not saved yet) is read through its
    // relationship instead, so that both ways give the same figures. `reads` counts the reads done.
    static QHash<const Client*, ClientInvoiceFigures> of(
        const QList<const Client*>& clients, ObjectContext& context, int* reads = nullptr);

    bool operator==(const ClientInvoiceFigures&) const = default;
};
