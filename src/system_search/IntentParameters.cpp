/*
 * Translates between the fixed raw texts, the enum values and the localized words shown to the
 * user, and applies the values: a revenue period to a date, a status filter to an invoice. A raw
 * text's position in its table is also its enum value, so reading and writing share one table. The
 * objects hold nothing but that value, and nothing here changes an invoice.
 */
#include "system_search/IntentParameters.h"

#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"

#include <QDate>
#include <QDateTime>

namespace {

// Turns the index of the matching text into the enum value: "lastMonth" is found at index 1, which
// is RevenuePeriod::lastMonth. The comparison is case-sensitive, so "LastMonth" gives none.
template<typename T, size_t N>
std::optional<T> caseOfRaw(const QString& text, const char* const (&raws)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(raws[i]))
            return T(static_cast<typename T::Value>(i));
    }
    return std::nullopt;
}

QStringList localizedList(std::initializer_list<const char*> keys)
{
    QStringList texts;
    for (const char* key : keys)
        texts.append(LocalizedStrings::text(QString::fromUtf8(key)));
    return texts;
}

// These tables must keep the order of their enums. Swapping two entries would still compile, but
// would change what a raw text means in both directions.
constexpr const char* revenueRaws[] = { "thisMonth", "lastMonth", "thisYear", "lastYear" };
constexpr const char* openFilterRaws[] = { "open", "overdue" };
constexpr const char* statusRaws[] = { "draft", "open", "overdue", "paid", "cancelled" };

} // namespace

const QList<RevenuePeriod>& RevenuePeriod::allCases()
{
    static const QList<RevenuePeriod> cases { thisMonth, lastMonth, thisYear, lastYear };
    return cases;
}

std::optional<RevenuePeriod> RevenuePeriod::fromRawValue(const QString& text)
{
    return caseOfRaw<RevenuePeriod>(text, revenueRaws);
}

QString RevenuePeriod::rawValue() const
{
    return QLatin1String(revenueRaws[m_value]);
}

QString RevenuePeriod::displayTitle() const
{
    // Indexed by the enum value like the raw texts, so a new period needs its title at the same
    // position.
    static const char* const titles[] = { "diesen Monat", "letzten Monat", "dieses Jahr", "letztes Jahr" };
    return LocalizedStrings::text(QString::fromUtf8(titles[m_value]));
}

QStringList RevenuePeriod::synonyms() const
{
    switch (m_value) {
    case thisMonth:
        return localizedList({ "dieser Monat", "aktueller Monat", "im Monat" });
    case lastMonth:
        return localizedList({ "letzter Monat", "Vormonat", "im letzten Monat" });
    case thisYear:
        return localizedList({ "aktuelles Jahr", "im Jahr", "in diesem Jahr" });
    case lastYear:
        return localizedList({ "Vorjahr", "letzten Jahr", "im letzten Jahr" });
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // about a period that was added without synonyms.
    return {};
}

QString RevenuePeriod::typeDisplayName()
{
    return LocalizedStrings::text(QStringLiteral("Zeitraum"));
}

std::optional<std::pair<Date, Date>> RevenuePeriod::interval(const Date& now) const
{
    const QDate today = now.toLocalDateTime().date();
    if (!today.isValid())
        return std::nullopt;
    // The last month and the last year are the current ones moved back by one; the branches below
    // apply the offset in their own unit.
    const int offset = (m_value == lastMonth || m_value == lastYear) ? -1 : 0;
    QDate first;
    QDate next;
    if (isMonth()) {
        // A month back from 31 March is February: the day does not matter, only its month.
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(offset);
        // Seen from 15 January 2025, lastMonth starts on 1 December 2024 and ends at 1 January
        // 2025: addMonths carries over the turn of the year.
        first = month;
        next = month.addMonths(1);
    } else {
        // Qt's calendar has no year 0, so lastYear seen from year 1 gives an invalid date and ends
        // in none below.
        first = QDate(today.year() + offset, 1, 1);
        next = QDate(today.year() + offset + 1, 1, 1);
    }
    if (!first.isValid() || !next.isValid())
        return std::nullopt;
    // startOfDay gives the first moment that exists on that day, even where a clock change skips
    // midnight. The second date already belongs to the next period, so it has to be compared as an
    // exclusive end.
    return std::pair { Date::fromDateTime(first.startOfDay()), Date::fromDateTime(next.startOfDay()) };
}

const QList<OpenInvoiceFilter>& OpenInvoiceFilter::allCases()
{
    static const QList<OpenInvoiceFilter> cases { open, overdue };
    return cases;
}

std::optional<OpenInvoiceFilter> OpenInvoiceFilter::fromRawValue(const QString& text)
{
    return caseOfRaw<OpenInvoiceFilter>(text, openFilterRaws);
}

QString OpenInvoiceFilter::rawValue() const
{
    return QLatin1String(openFilterRaws[m_value]);
}

QString OpenInvoiceFilter::displayTitle() const
{
    return LocalizedStrings::text(m_value == open ? QStringLiteral("offene") : QStringLiteral("überfällige"));
}

QStringList OpenInvoiceFilter::synonyms() const
{
    if (m_value == open)
        return localizedList({ "unbezahlte", "ausstehende", "offenen" });
    return localizedList({ "überfälligen" });
}

QString OpenInvoiceFilter::typeDisplayName()
{
    return LocalizedStrings::text(QStringLiteral("Auswahl"));
}

const QList<InvoiceStatusFilter>& InvoiceStatusFilter::allCases()
{
    static const QList<InvoiceStatusFilter> cases { draft, open, overdue, paid, cancelled };
    return cases;
}

std::optional<InvoiceStatusFilter> InvoiceStatusFilter::fromRawValue(const QString& text)
{
    return caseOfRaw<InvoiceStatusFilter>(text, statusRaws);
}

QString InvoiceStatusFilter::rawValue() const
{
    return QLatin1String(statusRaws[m_value]);
}

QString InvoiceStatusFilter::displayTitle() const
{
    static const char* const titles[] = { "Entwurf", "Offen", "Überfällig", "Bezahlt", "Storniert" };
    return LocalizedStrings::text(QString::fromUtf8(titles[m_value]));
}

QString InvoiceStatusFilter::typeDisplayName()
{
    return LocalizedStrings::text(QStringLiteral("Status"));
}

bool InvoiceStatusFilter::matches(const Invoice& invoice, const Date& day) const
{
    // The filters overlap: an overdue invoice is still awaiting payment and so matches open as
    // well. Draft, paid and cancelled go by the effective status that the payment rules work out,
    // not by the stored text.
    switch (m_value) {
    case draft:
        return InvoicePaymentRules::effectiveStatus(invoice) == DocumentStatus::draft;
    case open:
        return invoice.isAwaitingPayment();
    case overdue:
        // Either sign is enough, the stored status or the comparison with the day, but an invoice
        // that no longer awaits payment is not overdue whatever its stored status says.
        return invoice.isAwaitingPayment()
            && (invoice.statusRaw() == QLatin1String("overdue") || invoice.isOverdue(day));
    case paid:
        return InvoicePaymentRules::effectiveStatus(invoice) == DocumentStatus::paid;
    case cancelled:
        return InvoicePaymentRules::effectiveStatus(invoice) == DocumentStatus::cancelled;
    }
    return false;
}
