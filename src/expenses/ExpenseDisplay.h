// The derived texts by which every screen shows an expense: title, number, seller, gross and payment
// state. Pure reads of the expense's stored values.
#pragma once

#include "expenses/ExpensePaymentState.h"

#include <QString>

#include <optional>

class Expense;

class ExpenseDisplay
{
public:
    ExpenseDisplay() = delete;

    // "CHF" while the active company is Swiss, else "EUR".
    static QString baseCurrencyCode();

    // The linked supplier, the seller, the file name while the expense awaits review, or "untitled".
    static QString displayTitle(const Expense& expense);
    // The supplier's invoice number, else the internal one; blanks around them do not count.
    static std::optional<QString> displayNumber(const Expense& expense);
    // The signed gross in the base currency; in the expense's own currency while its conversion is missing.
    static QString formattedGross(const Expense& expense, const QString& baseCurrencyCode);
    static QString sellerDisplayName(const Expense& expense);
    static std::optional<QString> sellerDisplayVATID(const Expense& expense);
    // Days compare in the current time zone.
    static ExpensePaymentState paymentState(const Expense& expense, const Date& reference);
};
