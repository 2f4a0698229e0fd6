// The Dutch and Luxembourg rules of reminders to private clients.
#include "tax/ReminderRules.h"

#include "tax/CollectionCosts.h"

#include <QDateTime>

#include <algorithm>
#include <numeric>

namespace {

using SentReminder = ReminderRules::SentReminder;

// Drops the time of day, so that deadlines are compared as whole local days.
QDate localDay(Date date)
{
    return date.toLocalDateTime().date();
}

bool isDutchConsumer(const ReminderRules::Input& invoice)
{
    return invoice.companyCountry == CompanyCountry::netherlands && invoice.consumer;
}

// The indexes of the invoice's reminders in display order: by date, then by level.
QList<qsizetype> displayOrder(const ReminderRules::Input& invoice)
{
    QList<qsizetype> order(invoice.reminders.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort has to be stable, because reminders with equal date and level must keep the order
    // in which they were given.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype left, qsizetype right) {
        const SentReminder& a = invoice.reminders.at(left);
        const SentReminder& b = invoice.reminders.at(right);
        if (a.reminderDate != b.reminderDate)
            return a.reminderDate < b.reminderDate;
        return a.level < b.level;
    });
    return order;
}

// Sent after the invoice became due, and its own deadline (off the weekend) passed before the day.
bool expiredBefore(const SentReminder& reminder, Date dueDate, QDate day)
{
    // Both comparisons are strict. A reminder sent on the due day itself does not count, and one
    // whose deadline falls on a Saturday runs until Monday and has expired only from Tuesday.
    return localDay(reminder.reminderDate) > localDay(dueDate)
        && ReminderRules::nextBusinessDay(localDay(reminder.newDueDate)) < day;
}

} // namespace

int ReminderRules::reminderPaymentDays(const Input& invoice, Date reminderDate)
{
    if (!isDutchConsumer(invoice))
        return 14;
    const QDate day = localDay(reminderDate);
    const bool followsExpired = std::any_of(invoice.reminders.cbegin(), invoice.reminders.cend(),
        [&](const SentReminder& reminder) { return expiredBefore(reminder, invoice.dueDate, day); });
    // The 15 matches the minimum that isDutchCollectionNotice demands; with 14 days the proposed
    // reminder could not become such a notice.
    return followsExpired ? 15 : 14;
}

bool ReminderRules::isDutchCollectionNotice(const Input& invoice, qsizetype index)
{
    if (!isDutchConsumer(invoice) || index < 0 || index >= invoice.reminders.size())
        return false;
    const SentReminder& reminder = invoice.reminders.at(index);
    if (reminder.feeAmount != 0)
        return false;
    const QDate day = localDay(reminder.reminderDate);
    // The reminder day itself is not counted: from the 1st to the 16th is 15 days and passes, to
    // the 15th is 14 and fails.
    if (day.daysTo(localDay(reminder.newDueDate)) < 15)
        return false;
    const auto anyOther = [&](const auto& condition) {
        for (qsizetype other = 0; other < invoice.reminders.size(); ++other) {
            if (other != index && condition(invoice.reminders.at(other)))
                return true;
        }
        return false;
    };
    if (!anyOther([&](const SentReminder& other) { return expiredBefore(other, invoice.dueDate, day); }))
        return false;
    // Compares the stored dates without reducing them to days, unlike the expiry test. Reminders
    // with a later or equal date do not count here.
    return !anyOther(
        [&](const SentReminder& other) { return other.feeAmount > 0 && other.reminderDate < reminder.reminderDate; });
}

std::optional<ReminderRules::CollectionCostsDue> ReminderRules::dutchCollectionCosts(const Input& invoice)
{
    // A fee on any reminder, even one sent after the notice, rules the costs out.
    if (std::any_of(invoice.reminders.cbegin(), invoice.reminders.cend(),
            [](const SentReminder& reminder) { return reminder.feeAmount > 0; }))
        return std::nullopt;
    const SentReminder* first = nullptr;
    for (qsizetype index : displayOrder(invoice)) {
        if (!isDutchCollectionNotice(invoice, index))
            continue;
        const SentReminder& reminder = invoice.reminders.at(index);
        // The strict comparison keeps the first notice in display order when dates are equal. The
        // pointer refers into the caller's list, which stays unchanged during the call.
        if (!first || reminder.reminderDate < first->reminderDate)
            first = &reminder;
    }
    if (!first)
        return std::nullopt;
    return CollectionCostsDue { first->reminderDate, CollectionCosts::netherlandsAmount(first->originalAmount) };
}

bool ReminderRules::isIssuedWithinOneMonthOfService(Date serviceDate, Date invoiceDate)
{
    const QDate service = localDay(serviceDate);
    // addMonths stops at the end of a shorter month: a service on 31 January allows an invoice up
    // to the last day of February.
    QDate limit = service.addMonths(1);
    if (!limit.isValid())
        limit = service;
    return localDay(invoiceDate) <= limit;
}

// Looks at weekends only, not at public holidays. An invalid date has weekday 0 and comes back
// unchanged.
QDate ReminderRules::nextBusinessDay(QDate day)
{
    switch (day.dayOfWeek()) {
    case Qt::Saturday:
        return day.addDays(2);
    case Qt::Sunday:
        return day.addDays(1);
    default:
        return day;
    }
}
