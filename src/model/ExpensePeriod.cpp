// The periods lists offer for restricting documents by date.
#include "model/ExpensePeriod.h"

#include "model/QuarterInterval.h"

#include "store/RawValueTable.h"

#include <QDateTime>

namespace {

// The names are the texts of "expense.period." + raw text.
constexpr auto expensePeriodTable = rawValueTable<ExpensePeriod>({
    { ExpensePeriod::all, u"all" },
    { ExpensePeriod::thisMonth, u"thisMonth" },
    { ExpensePeriod::lastMonth, u"lastMonth" },
    { ExpensePeriod::thisQuarter, u"thisQuarter" },
    { ExpensePeriod::lastQuarter, u"lastQuarter" },
    { ExpensePeriod::thisYear, u"thisYear" },
    { ExpensePeriod::lastYear, u"lastYear" },
}, u"expense.period.");

// Each end of an interval is resolved on its own day, so clock changes are respected: March in
// Germany lasts 743 hours, not 744.
Date localMidnight(QDate day)
{
    return Date::fromDateTime(QDateTime(day, QTime(0, 0), Qt::LocalTime));
}

} // namespace

QList<ExpensePeriod> ExpensePeriod::allCases()
{
    return expensePeriodTable.allCases();
}

std::optional<ExpensePeriod> ExpensePeriod::fromRawValue(const QString &raw)
{
    return expensePeriodTable.fromRawValue(raw);
}

QString ExpensePeriod::rawValue() const
{
    return expensePeriodTable.rawValue(*this);
}

QString ExpensePeriod::title() const
{
    return expensePeriodTable.localizedName(*this);
}

// The end is the start of the following unit and does not belong to the interval, so neighbouring
// periods meet without a gap or overlap.
std::optional<std::pair<Date, Date>> ExpensePeriod::dateInterval(const Date &containing) const
{
    const QDate day = containing.localDay();
    QDate start;
    QDate end;
    switch (m_value) {
    case all:
        return std::nullopt;
    case thisMonth:
    case lastMonth: {
        // `addMonths` shortens the day where needed, so 31 March becomes the last day of February
        // and not a day in March. The next line then goes to the first of that month.
        const QDate month = m_value == thisMonth ? day : day.addMonths(-1);
        start = QDate(month.year(), month.month(), 1);
        end = start.addMonths(1);
        break;
    }
    case thisQuarter:
    case lastQuarter:
        // The quarter helper returns the finished interval, so the conversion at the end applies
        // to months and years only.
        return quarterInterval(containing, m_value == thisQuarter ? 0 : -1);
    case thisYear:
    case lastYear:
        // For 10 May 2024, `lastYear` runs from 1 January 2023 to 1 January 2024.
        start = QDate(day.year() - (m_value == thisYear ? 0 : 1), 1, 1);
        end = start.addYears(1);
        break;
    }
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return std::make_pair(localMidnight(start), localMidnight(end));
}
