// Early-payment discount tiers written as "#SKONTO#" lines into the payment terms of an e-invoice.
#pragma once

#include "einvoice_reading/Decimal.h"
#include "einvoice_reading/EInvoiceDocument.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The XRechnung convention: one line per tier, "#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=100.00#",
// numbers with a full stop whatever the locale. Pure functions; nothing is kept between calls.
class SkontoParser
{
public:
    struct Tier
    {
        QUuid id = QUuid::createUuid();
        qint64 days = 0;
        // Always greater than 0.
        Decimal percent;
        std::optional<Decimal> baseAmount;

        // The same tier: equal by value, the id left out (2 and 2.00 are equal).
        bool isSameTier(const Tier& other) const;
        // The discount on the tier's own base, else on the amount given; to the cent, halves away
        // from zero. Absent when there is no base at all.
        std::optional<Decimal> discountAmount(const std::optional<Decimal>& amountDue) const;
        // The amount due less the discount; absent without an amount due, even with a base of its own.
        std::optional<Decimal> amountAfterDiscount(const std::optional<Decimal>& amountDue) const;
        // The issue day plus `days`; absent without one or beyond the range of the calendar.
        std::optional<QDate> dueDate(const std::optional<QDate>& issueDate) const;
    };

    // The tiers of the payment terms, then of the notes: duplicates dropped (the first one stays),
    // sorted stably by days.
    static QList<Tier> parse(const EInvoiceDocument& document);
    static std::optional<Tier> parseLine(const QString& line);
    // The text without its token lines, for display; absent when nothing else is left.
    static std::optional<QString> removeSkontoLines(const std::optional<QString>& text);

    // Line feed, vertical tab, form feed, carriage return, U+0085, U+2028 and U+2029 each end a line.
    static QStringList lines(const QString& text);
    static bool isTokenLine(const QString& line);
};
