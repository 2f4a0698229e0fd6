// The Dutch and Luxembourg rules of reminders to private clients.
#pragma once

#include "tax/CompanyCountry.h"

#include "store/Date.h"

#include <QDate>
#include <QList>

#include <optional>

class ReminderRules
{
public:
    // One reminder of the invoice as the rules read it.
    struct SentReminder
    {
        Date reminderDate;
        Date newDueDate;
        double feeAmount = 0;
        double originalAmount = 0;
        int level = 0;
    };

    // The facts of one invoice that the rules read.
    struct Input
    {
        // The company's country; nothing without a company.
        std::optional<CompanyCountry> companyCountry;
        // No client object, or a client that is no business.
        bool consumer = true;
        Date dueDate;
        // The invoice's reminders. The rules take them by date, then by level; among equal pairs
        // the one given first comes first.
        QList<SentReminder> reminders;
    };

    struct CollectionCostsDue
    {
        // The reminder date from which the costs are due.
        Date date;
        double amount = 0;
    };

    // The days until the new due date proposed for a new reminder dated on the given day: 15 for
    // a Dutch company's consumer once an earlier reminder has expired, else 14.
    static int reminderPaymentDays(const Input& invoice, Date reminderDate);

    // Whether the invoice's reminder at the index is the Dutch notice after which statutory
    // collection costs are due: no fee, at least 15 days to pay, after an expired earlier reminder,
    // no earlier reminder with a fee.
    static bool isDutchCollectionNotice(const Input& invoice, qsizetype index);

    // From which reminder date the Dutch collection costs of the invoice are due, and how much;
    // nothing once any reminder charged a fee or without a notice.
    static std::optional<CollectionCostsDue> dutchCollectionCosts(const Input& invoice);

    // A day on a Saturday or Sunday moves to the Monday after; any other day stays.
    static QDate nextBusinessDay(QDate day);

    // Whether the invoice date is on or before the day one calendar month after the service date.
    static bool isIssuedWithinOneMonthOfService(Date serviceDate, Date invoiceDate);
};
