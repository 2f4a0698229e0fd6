// One quick choice of a calendar popover: today, yesterday, the start or end of the month on
// screen, or a number of days after a given date.
#pragma once

#include "store/Date.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

class DateShortcut
{
public:
    // In the order of the choices' positions, which also enter the hash.
    enum class Kind { Today, Yesterday, StartOfMonth, EndOfMonth, DaysAfter };

    static DateShortcut today() { return DateShortcut(Kind::Today); }
    static DateShortcut yesterday() { return DateShortcut(Kind::Yesterday); }
    static DateShortcut startOfMonth() { return DateShortcut(Kind::StartOfMonth); }
    static DateShortcut endOfMonth() { return DateShortcut(Kind::EndOfMonth); }
    // The base date's day plus a signed number of days; the base date itself is not shown.
    static DateShortcut daysAfter(int days, const Date& base) { return DateShortcut(Kind::DaysAfter, days, base); }

    Kind kind() const { return m_kind; }
    int days() const { return m_days; }
    const Date& base() const { return m_base; }

    // The date the choice stands for: today and yesterday follow the clock, the month choices the
    // month the popover shows (`displayedMonth` is any date in it), the day offset its own base.
    // Every result lies at 00:00 of its day unless the calendar could not form it.
    Date resolvedDate(const Date& displayedMonth, const Date& now) const;
    // The chip title in a locale ("Heute", "Monatsanfang", "+14 Tage").
    QString title(const QString& locale) const;

    bool operator==(const DateShortcut& other) const = default;

private:
    explicit DateShortcut(Kind kind, int days = 0, Date base = Date())
        : m_kind(kind)
        , m_days(days)
        , m_base(base)
    { }

    Kind m_kind;
    int m_days;
    Date m_base;
};

size_t qHash(const DateShortcut& shortcut, size_t seed = 0);

using DateShortcuts = QList<DateShortcut>;
