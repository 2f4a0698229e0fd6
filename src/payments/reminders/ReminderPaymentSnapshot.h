// How the interest of a reminder was made up, frozen when the reminder is created: what had been
// paid before and the periods with their open amounts and their shares of the interest.
#pragma once

#include "store/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class Reminder;

struct ReminderPaymentSnapshot
{
    struct Segment
    {
        // The first and the last day of the period, at 12:00 local time.
        Date start;
        Date end;
        double amount = 0;
        // The period's share of the reminder's interest, in whole cents.
        double interest = 0;
        // The period's own annual rate; none when it ran at the reminder's rate.
        std::optional<double> ratePercent;

        bool operator==(const Segment&) const = default;
    };

    double paidBefore = 0;
    QList<Segment> segments;

    bool operator==(const ReminderPaymentSnapshot&) const = default;

    // The stored form: compact JSON, keys sorted, dates in UTC with whole seconds and "Z".
    QByteArray jsonData() const;
    // Every key but "ratePercent" is required; the error text says what is wrong.
    static std::optional<ReminderPaymentSnapshot> fromJSON(const QByteArray& data, QString* error = nullptr);
    // The snapshot a reminder stored; none without one. An unreadable one is logged and reads as none.
    static std::optional<ReminderPaymentSnapshot> of(const Reminder& reminder);
};
