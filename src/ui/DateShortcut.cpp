// One quick choice of a calendar popover.
#include "ui/DateShortcut.h"

#include "store/LocalizedStrings.h"
#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "format/DateFormatting.h"

#include <QDate>

// Turns a quick choice into a date and a chip title, and hashes it. The kind selects the branch in
// each case; the day count and the base date matter only for the day offset. Where a shifted day
// cannot be formed, the result falls back to the date the shift started from, so callers need no
// empty case.
Date DateShortcut::resolvedDate(const Date& displayedMonth, const Date& now) const
{
    switch (m_kind) {
    case Kind::Today:
        return DateFieldSupport::startOfDay(now);
    case Kind::Yesterday:
        return DateFieldSupport::startOfDayAddingDays(now, -1).value_or(DateFieldSupport::startOfDay(now));
    case Kind::StartOfMonth:
        return DateFormatting::normalizedDay(displayedMonth);
    case Kind::EndOfMonth: {
        const Date first = DateFormatting::normalizedDay(displayedMonth);
        // From the first of a month, one month on and one day back is its last day: 1 February
        // 2028, 1 March, 29 February.
        const QDate day = DateFieldSupport::day(first).addMonths(1).addDays(-1);
        return day.isValid() ? DateFieldSupport::startOfDay(day) : first;
    }
    case Kind::DaysAfter:
        return DateFieldSupport::startOfDayAddingDays(m_base, m_days).value_or(m_base);
    }
    return now;
}

QString DateShortcut::title(const QString& locale) const
{
    switch (m_kind) {
    case Kind::Today:
        return DateFieldText::capitalizedFirst(DateFieldText::relativeDays(0, locale), locale);
    case Kind::Yesterday:
        return DateFieldText::capitalizedFirst(DateFieldText::relativeDays(-1, locale), locale);
    case Kind::StartOfMonth:
        return LocalizedStrings::text(QStringLiteral("Monatsanfang"));
    case Kind::EndOfMonth:
        return LocalizedStrings::text(QStringLiteral("Monatsende"));
    case Kind::DaysAfter:
        return QLatin1Char('+') + DateFieldText::dayCount(m_days, locale);
    }
    return {};
}

size_t qHash(const DateShortcut& shortcut, size_t seed)
{
    // The other kinds are built with the default days and base, so leaving these out loses nothing
    // and equal shortcuts still hash alike.
    if (shortcut.kind() != DateShortcut::Kind::DaysAfter)
        return qHashMulti(seed, int(shortcut.kind()));
    return qHashMulti(seed, int(shortcut.kind()), shortcut.days(), shortcut.base().secondsSinceReference());
}
