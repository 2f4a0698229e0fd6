// The derived values of the payment entry sheet.
#include "payments/PaymentEntryState.h"

#include "payments/InvoicePaymentRules.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "tax/Money.h"

using Money::roundedToCents;
using Money::wholeCents;

namespace {

// Fills the payment entry sheet and derives its rest, its proposal and its blocks from the
// invoice's ledger, which is asked for anew in each derivation and not kept in the state. The
// amount and date setters renew the Skonto proposal until chooseSettle or chooseReason sets
// choseRemainder; the two factories write the fields directly and so leave the rest open. Cases
// are decided on whole cents, so noise below a cent in an amount does not tip them.
double flooredAtZero(double amount)
{
    const double rounded = roundedToCents(amount);
    return rounded < 0 ? 0 : rounded;
}

} // namespace

PaymentEntryState PaymentEntryState::forRecording(const Invoice& invoice, const Date& now)
{
    PaymentEntryState state;
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    // A ledger that counts as settled starts at 0 whatever the subtraction in openAmount would
    // give.
    state.amount = ledger.requestsPayment && !ledger.isSettled() ? flooredAtZero(openAmount(invoice)) : 0;
    state.date = now;
    return state;
}

PaymentEntryState PaymentEntryState::forLegacyMark(
    const Invoice& invoice, const InvoicePaymentLedger::LegacyMark& mark, const Date& now)
{
    PaymentEntryState state;
    // A mark with a negative amount starts at 0 as well.
    state.amount = flooredAtZero(mark.amount.value_or(openAmount(invoice)));
    state.date = mark.date.value_or(now);
    state.method = mark.method;
    return state;
}

double PaymentEntryState::openAmount(const Invoice& invoice)
{
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    if (!ledger.requestsPayment)
        return 0;
    return flooredAtZero(ledger.amountDue - InvoicePaymentLedger::total(ledger.entries));
}

double PaymentEntryState::rest(const Invoice& invoice) const
{
    // The open amount is floored at 0, so on an overpaid invoice the rest is just minus the
    // entered amount: 0 - 20 = -20.
    return roundedToCents(openAmount(invoice) - amount);
}

PaymentEntryState::RestArea PaymentEntryState::restArea(const Invoice& invoice) const
{
    // With 100 open, an amount of 98 leaves 2 and shows the panel, 120 gives -20 and shows the
    // warning, and 0 shows nothing although 100 stay open.
    const qint64 restCents = wholeCents(rest(invoice));
    if (restCents >= 1 && wholeCents(amount) >= 1)
        return RestArea::restPanel;
    if (restCents < 0)
        return RestArea::excessWarning;
    return RestArea::empty;
}

bool PaymentEntryState::confirmDisabled(const Invoice& invoice) const
{
    // This looks at the amount due, not the open amount: a fully paid invoice over 100 still
    // blocks a payment of 0, while a document with less than a cent due lets it through to the
    // check below.
    if (wholeCents(amount) < 1 && wholeCents(InvoicePaymentLedger::of(invoice).amountDue) >= 1)
        return true;
    return !InvoicePaymentRules::acceptsPayment(invoice);
}

bool PaymentEntryState::showsLockNotice(const Invoice& invoice)
{
    return !InvoicePaymentRules::acceptsPayment(invoice);
}

void PaymentEntryState::applyDefaultRemainder(const Invoice& invoice)
{
    if (choseRemainder)
        return;
    // Reads the stored amount and date, so the setters must assign before they call this.
    remainder = InvoicePaymentLedger::of(invoice).qualifiesForSkonto(invoice, date, amount)
        ? RemainderHandling::settle(SettlementReason::skonto)
        : RemainderHandling::keepOpen();
}

void PaymentEntryState::setAmount(double value, const Invoice& invoice)
{
    amount = value;
    applyDefaultRemainder(invoice);
}

void PaymentEntryState::setDate(const Date& value, const Invoice& invoice)
{
    date = value;
    applyDefaultRemainder(invoice);
}

void PaymentEntryState::chooseSettle(bool settle)
{
    choseRemainder = true;
    // Keeping the rest open drops the reason. Switching from fees to open and back therefore
    // settles as Skonto.
    remainder = settle ? RemainderHandling::settle(remainder.settleReason.value_or(SettlementReason::skonto))
                       : RemainderHandling::keepOpen();
}

void PaymentEntryState::chooseReason(SettlementReason reason)
{
    choseRemainder = true;
    remainder = RemainderHandling::settle(reason);
}

SettlementReason PaymentEntryState::shownReason() const
{
    return remainder.settleReason.value_or(SettlementReason::skonto);
}

QString PaymentEntryState::restHintKey() const
{
    return shownReason() == SettlementReason::fees ? QStringLiteral("payments.settle.fees.hint")
                                                   : QStringLiteral("payments.settle.hint");
}
