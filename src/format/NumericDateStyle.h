// A numeric date format of one locale: two-digit day and month and the full year.
#pragma once

#include "store/Date.h"

#include <QString>

// A numeric date format (two-digit day and month, the full year) in the field order and with the
// separators of one locale, always in the Gregorian calendar of the current time zone.
class NumericDateStyle
{
public:
    explicit NumericDateStyle(QString localeIdentifier);

    const QString& localeIdentifier() const { return m_localeIdentifier; }
    // The ICU pattern the locale chose, "dd.MM.y" for de_DE.
    QString pattern() const;
    QString format(const Date& date) const;

private:
    QString m_localeIdentifier;
};
