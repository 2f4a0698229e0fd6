// An invoice that a recurring template is still expected to produce within a report's period: the
// template itself, or the draft it already created, with the date it would be reported under.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QString>

#include <variant>

class Invoice;
class RecurringInvoice;

struct PlannedRecurringInvoice
{
    // A template still to generate, or a draft already generated.
    std::variant<RecurringInvoice*, Invoice*> source;
    // The expected invoice date on the document basis, the expected payment date on the payment basis.
    Date date;
    double gross = 0;
    double net = 0;
    QString id;

    RecurringInvoice* recurringTemplate() const;
    Invoice* draft() const;

    // The earlier date first; on the same date the smaller id in plain character order.
    static bool chronologicalOrder(const PlannedRecurringInvoice& a, const PlannedRecurringInvoice& b);

    // What the forecast yields for a period: the planned invoices in chronological order, whether an
    // active template took part, and the sums rounded to cents.
    struct Forecast
    {
        QList<PlannedRecurringInvoice> items;
        bool hasActiveTemplates = false;
        double gross = 0;
        double net = 0;
    };
};
