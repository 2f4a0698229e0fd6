// The period a report shows: a calendar month, quarter or year around an anchor, or a free range of
// whole days; its interval, its name and its steps.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QString>

#include <utility>

class ReportGranularity
{
public:
    enum Value : quint8 { month, quarter, year, custom };

    constexpr ReportGranularity(Value value = month)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // In the order the screen offers them.
    static QList<ReportGranularity> allCases() { return { month, quarter, year, custom }; }
    QString rawValue() const;
    QString title() const;

private:
    Value m_value;
};

struct ReportPeriod
{
    ReportGranularity granularity;
    // Any moment inside the month, quarter or year; not used by a custom range.
    Date anchor;
    // The ends of a custom range, in either order; only their days count.
    Date customStart;
    Date customEnd;

    bool operator==(const ReportPeriod&) const = default;

    // What the screen starts with: the anchor now, a custom range from the first of January to now.
    static ReportPeriod starting(ReportGranularity granularity, const Date& now);

    // Start included, end excluded; days and months of the current time zone.
    std::pair<Date, Date> interval() const;
    // "März 2026", "Q1 2026", "2026" or "02.03.2026 – 10.03.2026" in the locale.
    QString label(const QString& locale) const;
    // Moved by whole periods; a custom range stays. After a move the anchor is the period's first moment.
    ReportPeriod shifted(int periods) const;
    // Whether the next period starts less than five years after now; never for a custom range.
    bool canMoveForward(const Date& now) const;
    // The period after the user picked another granularity in the screen.
    ReportPeriod switchedTo(ReportGranularity granularity, const Date& now) const;
};
