// The texts and colours of an expense's payment state.
#include "expenses/ExpensePaymentState.h"

#include "format/DateFormatting.h"
#include "format/NumericDateStyle.h"
#include "store/LocalizedStrings.h"

namespace {

// Turns a payment state and its optional date into a short text, a dated text and a colour. The
// three methods switch over the same cases, and those that leave the switch share the "open"
// result at the end. A case added to the enum would land there too until it gets its own branch.
// `withDate` fills the placeholder of a dated key, with an empty string when there is no date.
QString withDate(const char* key, const std::optional<Date>& date)
{
    // German day order also for a Swiss company.
    return LocalizedStrings::format(QString::fromLatin1(key), { date ? DateFormatting::germanDate(*date) : QString() });
}

} // namespace

QString ExpensePaymentState::shortText() const
{
    switch (m_case) {
    case Case::paid:
        return LocalizedStrings::text(QStringLiteral("expense.state.paid"));
    case Case::scheduled:
        return LocalizedStrings::text(QStringLiteral("expense.state.scheduled"));
    case Case::overdue:
        return LocalizedStrings::text(QStringLiteral("expense.state.overdue"));
    case Case::due:
    case Case::open:
        break;
    }
    return LocalizedStrings::text(QStringLiteral("expense.state.open"));
}

QString ExpensePaymentState::text(const std::optional<ExpensePaymentMethod>& paymentMethod) const
{
    switch (m_case) {
    case Case::paid:
        // Paid may come without a date and then takes the undated text; scheduled, overdue and due
        // get one from their factories.
        return m_date ? withDate("expense.state.paidOn %@", m_date)
                      : LocalizedStrings::text(QStringLiteral("expense.state.paid"));
    case Case::scheduled:
        // A missing payment method reads as scheduled, not as debited.
        return withDate(paymentMethod && *paymentMethod == ExpensePaymentMethod::directDebit
                ? "expense.state.debitOn %@"
                : "expense.state.scheduledOn %@",
            m_date);
    case Case::overdue:
        return withDate("expense.state.overdueSince %@", m_date);
    case Case::due:
        return withDate("expense.state.dueOn %@", m_date);
    case Case::open:
        break;
    }
    return LocalizedStrings::text(QStringLiteral("expense.state.open"));
}

ExpenseColor ExpensePaymentState::color() const
{
    switch (m_case) {
    case Case::paid:
        return ExpenseColor::green;
    case Case::scheduled:
        return ExpenseColor::blue;
    case Case::overdue:
        return ExpenseColor::red;
    // Due and open share orange, as they share the short text, although `text` gives due its date.
    case Case::due:
    case Case::open:
        break;
    }
    return ExpenseColor::orange;
}
