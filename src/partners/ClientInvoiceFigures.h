// How many issued invoices a client has outside the trash and what its issued documents come to,
// each amount once, as the client list's cards and the client detail's header show them.
#pragma once

#include <QHash>
#include <QList>

class Client;
class Invoice;
class ObjectContext;

struct ClientInvoiceFigures
{
    // Issued invoices that ask for payment: no drafts, credit notes, cancellations or corrections.
    int count = 0;
    // What the issued documents ask for, rounded to cents: final invoices less their deposits,
    // credit notes less, corrections and cancelled invoices nothing.
    double total = 0;

    static ClientInvoiceFigures of(const Client& client);
    static ClientInvoiceFigures of(const QList<const Invoice*>& invoices);
    // The figures of several clients of `context` with one grouped read of the store. A client whose
    // invoices hold unsaved changes in the context (or that is not saved yet) is read through its
    // relationship instead, so that both ways give the same figures. `reads` counts the reads done.
    static QHash<const Client*, ClientInvoiceFigures> of(
        const QList<const Client*>& clients, ObjectContext& context, int* reads = nullptr);

    bool operator==(const ClientInvoiceFigures&) const = default;
};
