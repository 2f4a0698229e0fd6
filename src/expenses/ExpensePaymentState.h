// Where the payment of an expense stands on a day, with the texts and colour every screen shows for it.
#pragma once

#include "company/ExpensePaymentMethod.h"
#include "expenses/ExpenseColor.h"
#include "store/Date.h"

#include <QString>

#include <optional>

class ExpensePaymentState
{
public:
    enum class Case { paid, scheduled, overdue, due, open };

    static ExpensePaymentState paid(std::optional<Date> on) { return { Case::paid, on }; }
    static ExpensePaymentState scheduled(Date on) { return { Case::scheduled, on }; }
    static ExpensePaymentState overdue(Date since) { return { Case::overdue, since }; }
    static ExpensePaymentState due(Date on) { return { Case::due, on }; }
    static ExpensePaymentState open() { return { Case::open, std::nullopt }; }

    Case kind() const { return m_case; }
    // The payment, planned payment or due date; none for open and for paid without a date.
    std::optional<Date> date() const { return m_date; }

    // One or two words for chips and columns: due and open both read as open.
    QString shortText() const;
    // With its date: paid on, debited on (direct debit) or paid on a planned day, overdue since, due on.
    QString text(const std::optional<ExpensePaymentMethod>& paymentMethod) const;
    ExpenseColor color() const;

    bool operator==(const ExpensePaymentState&) const = default;

private:
    ExpensePaymentState(Case kind, std::optional<Date> date)
        : m_case(kind)
        , m_date(date)
    { }

    Case m_case;
    std::optional<Date> m_date;
};
