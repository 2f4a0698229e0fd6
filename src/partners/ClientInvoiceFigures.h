// How many invoices of a client are outside the trash and what they come to, as the client list's
// cards and the client detail's header show them.
#pragma once

class Client;

struct ClientInvoiceFigures
{
    int count = 0;
    // The gross totals of every type and status, drafts included, rounded to cents.
    double total = 0;

    static ClientInvoiceFigures of(const Client& client);

    bool operator==(const ClientInvoiceFigures&) const = default;
};
