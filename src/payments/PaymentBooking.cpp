// Booking a payment on an invoice and saving it.
#include "payments/PaymentBooking.h"

#include "payments/InvoicePaymentLedger.h"
#include "payments/PaymentEntryState.h"
#include "payments/RemainderHandling.h"

#include "model/Invoice.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <functional>

namespace {

// Shared frame of both bookings: the entry function changes the ledger, and its result counts only
// once the save has succeeded.
PaymentBooking::Outcome book(Invoice& invoice, const std::function<bool()>& entry)
{
    ObjectContext* context = invoice.managedObjectContext();
    if (!context || invoice.isDeleted() || !invoice.isValid())
        return PaymentBooking::Outcome::refused;
    // Taken before the entry runs, since it marks the state to which a failed save returns.
    const ChangeSnapshot before = context->changeSnapshot();
    const bool booked = entry();
    // The save also runs when the entry was refused, and a failed save outweighs that refusal in
    // the outcome.
    if (!saveOrRollBack(*context, before, QStringLiteral("Zahlung")))
        return PaymentBooking::Outcome::saveFailed;
    return booked ? PaymentBooking::Outcome::recorded : PaymentBooking::Outcome::refused;
}

} // namespace

namespace PaymentBooking {

Outcome record(Invoice& invoice, const PaymentEntryState& state)
{
    return book(invoice, [&] {
        // A return value of false from the ledger becomes the refused outcome in book().
        return InvoicePaymentLedger::recordPayment(
            invoice, state.amount, false, state.date, state.method, state.remainder);
    });
}

Outcome recordOpenAmount(Invoice& invoice, const Date& day)
{
    return book(invoice, [&] {
        // Where record() passes the entered amount with the flag off, this passes 0 with the flag
        // on, names no payment method and leaves any remainder open.
        return InvoicePaymentLedger::recordPayment(invoice, 0, true, day, std::nullopt, RemainderHandling::keepOpen());
    });
}

} // namespace PaymentBooking
