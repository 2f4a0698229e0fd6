// What one card of the expense list shows of an expense, read once per drawing: title, amount, the
// number-and-category line with its symbol, the date, the payment state with its long text, and the
// badges.
#pragma once

#include "expenses/ExpenseBadge.h"
#include "expenses/ExpensePaymentState.h"
#include "store/Date.h"

#include <QList>
#include <QString>

#include <optional>

class Expense;

struct ExpenseRowCardContent
{
    QString title;
    QString amount;
    QString meta;
    QString categorySymbol;
    QString date;
    ExpensePaymentState state = ExpensePaymentState::open();
    // The state with its date and the expense's payment method.
    QString stateText;
    QList<ExpenseBadge> badges;

    // None for a deleted expense or one without a context.
    static std::optional<ExpenseRowCardContent> of(const Expense& expense, const Date& now, const QString& baseCurrencyCode);
    // The display number and the category's name joined by " · "; "Ohne Nummer" when neither exists.
    static QString metaText(const Expense& expense);
};
