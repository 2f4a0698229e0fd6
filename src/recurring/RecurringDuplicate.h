// Two or more live standard invoices of one template for the same period: the report the dashboard
// and the invoice detail show, its identity, message and labels, the moment from which groups are
// reported, and the stored set of reports the user dismissed.
#pragma once

#include "recurring/RecurrenceCalendar.h"

#include "store/Date.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class Invoice;
class UserDefaults;

class RecurringDuplicate
{
public:
    static constexpr char reportingStartKey[] = "recurringDuplicates.reportingStart";
    static constexpr char dismissedKey[] = "recurringDuplicates.dismissed";

    // Stored on first use (also when the stored value is not a date) and never moved.
    static Date reportingStart(UserDefaults& defaults, const Date& now = Date::now());
    // The report of the invoice's group; none when it does not count or its group is not reportable.
    static std::optional<RecurringDuplicate> forInvoice(
        const Invoice& invoice, const Date& reportingStart, const RecurrenceCalendar& calendar = {});
    // None for an empty group or one whose first invoice has no template.
    static std::optional<RecurringDuplicate> make(const QList<Invoice*>& group);
    // Two invoices or more, at least one created at or after the reporting start.
    static bool isReportable(const QList<Invoice*>& group, const Date& since);
    // Live, linked to a template, outside the trash, not cancelled, a standard invoice.
    static bool countsAsOccurrence(const Invoice& invoice);

    // The ids of the group's invoices in upper case, sorted, joined with ",".
    QString id() const;
    const QString& templateName() const { return m_templateName; }
    const Date& billed() const { return m_billed; }
    // Issued first, then drafts; older first within each.
    const QList<Invoice*>& invoices() const { return m_invoices; }
    // The banner text with the dates in de_DE.
    QString message() const;
    // The invoice's number when issued; "Entwurf", or "Entwurf 2" among several drafts.
    QString draftLabel(const Invoice& invoice) const;

    // The non-empty lines of a stored text, and the text of a set (sorted, one per line).
    static QSet<QString> nonEmptyLines(const QString& text);
    static QString newlineJoined(const QSet<QString>& lines);
    static QSet<QString> dismissed(const UserDefaults& defaults);
    static void dismiss(const QString& id, UserDefaults& defaults);

private:
    QString m_templateName;
    Date m_billed;
    QList<Invoice*> m_invoices;
};
