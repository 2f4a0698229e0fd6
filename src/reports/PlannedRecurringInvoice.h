// An invoice that a recurring template is still expected to produce within a report's period: the
// template itself, or the draft it already created, with the date it would be reported under.
#pragma once

#include "reports/AccountingScope.h"

#include "store/Date.h"
#include "tax/CompanyCountry.h"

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

    bool operator==(const PlannedRecurringInvoice&) const = default;

    RecurringInvoice* recurringTemplate() const;
    Invoice* draft() const;

    // The earlier date first; on the same date the smaller id in plain character order.
    static bool chronologicalOrder(const PlannedRecurringInvoice& a, const PlannedRecurringInvoice& b);

    // What the forecast yields for a period: the planned invoices in chronological order, the sums
    // rounded to cents, and whether an active template with a further due date took part.
    struct Forecast
    {
        QList<PlannedRecurringInvoice> items;
        double grossTotal = 0;
        double netTotal = 0;
        bool hasUpcomingTemplates = false;
    };

    // The occurrences that the active templates will still produce in the scope, dated by the day
    // they would be reported under, and the generated drafts not yet issued; both kinds are listed.
    // Every template is bounded by 10,000 due dates. Reads the entities, changes nothing.
    static Forecast forecast(const QList<RecurringInvoice*>& templates, const QList<Invoice*>& drafts,
        const AccountingScope& scope, CompanyCountry companyCountry);
    // The list identity of a template's occurrence: its id in upper case, a hyphen, and the due
    // date's Unix seconds in their shortest form ("1767225600.0").
    static QString occurrenceID(const RecurringInvoice& recurring, const Date& dueDate);
};
