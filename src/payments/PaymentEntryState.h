// The values of the payment entry sheet and what the sheet derives from them and the invoice's
// ledger: the open amount, the rest and how it is closed, the Skonto proposal until the user
// chooses, the excess warning and whether the payment can be confirmed. PaymentBooking books it.
#pragma once

#include "payments/InvoicePaymentLedger.h"
#include "payments/RemainderHandling.h"

#include "store/Date.h"

#include <optional>

class Invoice;

class PaymentEntryState
{
public:
    // What the rest area under the method shows.
    enum class RestArea : quint8 { empty, restPanel, excessWarning };

    double amount = 0;
    Date date;
    std::optional<PaymentMethod> method;
    RemainderHandling remainder;
    // Once the user touched the rest choice or the reason the sheet stops choosing by itself.
    bool choseRemainder = false;

    // The sheet from "Zahlung erfassen": the open amount, the moment given, no method, rest open.
    static PaymentEntryState forRecording(const Invoice& invoice, const Date& now);
    // The sheet from "Als Zahlung übernehmen": the mark's amount (else the open amount), its date
    // (else the moment given) and its method.
    static PaymentEntryState forLegacyMark(
        const Invoice& invoice, const InvoicePaymentLedger::LegacyMark& mark, const Date& now);

    // The amount due less every entry, rounded to cents, never below 0; 0 when nothing is asked.
    static double openAmount(const Invoice& invoice);
    // The open amount less the entered amount; negative when the amount exceeds it.
    double rest(const Invoice& invoice) const;
    RestArea restArea(const Invoice& invoice) const;
    bool confirmDisabled(const Invoice& invoice) const;
    static bool showsLockNotice(const Invoice& invoice);

    // The Skonto proposal: settle the rest as Skonto when the amount and date earn a discount,
    // else keep it open; nothing once the user chose.
    void applyDefaultRemainder(const Invoice& invoice);
    void setAmount(double value, const Invoice& invoice);
    void setDate(const Date& value, const Invoice& invoice);
    // The segmented choice: "Rest ausbuchen" keeps the reason it had, else Skonto.
    void chooseSettle(bool settle);
    void chooseReason(SettlementReason reason);
    // The reason the menu names; Skonto while the rest stays open.
    SettlementReason shownReason() const;
    // The key of the hint under the reason line.
    QString restHintKey() const;
};
