// The one path that books an incoming payment on an invoice: the ledger entry, the save, and on a
// failed save the roll-back with its report. Every place that books a payment goes through here.
#pragma once

#include <QtGlobal>

class Date;
class Invoice;
class PaymentEntryState;

namespace PaymentBooking {

enum class Outcome : quint8 {
    recorded,
    // The ledger took nothing (a locked or cancelled invoice); nothing was changed.
    refused,
    // The save failed: the context is back where it was and the failure has been reported.
    saveFailed,
};

// The payment the entry sheet confirmed, the rest handled as chosen there.
Outcome record(Invoice& invoice, const PaymentEntryState& state);
// The whole open amount on the day, without method ("Als bezahlt markieren").
Outcome recordOpenAmount(Invoice& invoice, const Date& day);

} // namespace PaymentBooking
