// The checks before a draft is marked as sent, that is issued: why it may not be issued now, or
// whether the request does nothing at all.
#pragma once

#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;

namespace InvoiceMarkAsSent {

struct Check
{
    enum class Kind : quint8 {
        // Go on to the issue confirmation.
        proceed,
        // Already issued, or being issued in another window: nothing happens.
        ignore,
        // The text says why the draft cannot be issued now.
        refuse,
    };
    Kind kind = Kind::proceed;
    QString message;
};

// Trash, issued, being issued, flat-rate lines, zero quantities and stale amounts, in this order.
Check check(const Invoice& invoice, const CompanyProfile* company);

} // namespace InvoiceMarkAsSent
