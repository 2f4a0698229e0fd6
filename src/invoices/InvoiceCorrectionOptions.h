// Which follow-up documents an issued invoice offers under "Korrektur": a cancellation while no
// credit exists, a credit note for the open rest after a partial credit, a free credit note while
// anything is creditable (never on deposits), and a formal correction; computed at every draw.
#pragma once

#include "numbering/issuing/CreditNoteBalance.h"

#include <optional>

class Invoice;

struct InvoiceCorrectionOptions
{
    // A credit note or a correction has been issued for the invoice.
    bool hasCredits = false;
    CreditNoteBalance balance;
    // Not a deposit, and at least half a cent remains to be credited.
    bool remainderCreditable = false;
    // An issued ordinary invoice that no document cancelled.
    bool allowsCorrection = false;

    static InvoiceCorrectionOptions of(const Invoice& invoice);

    // The card is offered: a cancellable invoice with at least one entry.
    bool showsSection(const Invoice& invoice) const;
    bool offersCancellation() const { return !hasCredits; }
    bool offersRemainderCredit() const { return hasCredits && remainderCreditable; }
    bool offersCreditNote() const { return remainderCreditable; }
    // The gross still creditable, as the remainder entry names it (also when net amounts are compared).
    double remainingGross() const;
};
