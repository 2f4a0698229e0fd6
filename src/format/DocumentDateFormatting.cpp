// Date texts of documents that go beyond one date.
#include "format/DocumentDateFormatting.h"
#include "format/IcuText.h"

#include "format/DateFormatting.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace DocumentDateFormatting {

// Compares the two local days to choose between a month name written by ICU and two numeric dates;
// an invalid day or an ICU failure also ends in the numeric form.
QString monthYear(const Date& start, const Date& end, const std::optional<QString>& languageCode)
{
    const QDate first = start.localDay();
    const QDate last = end.localDay();
    // Adding a month and stepping back a day finds the month's end whatever its length: 1 February
    // 2028 leads to 1 March, then to 29 February.
    const bool wholeMonth
        = first.isValid() && last.isValid() && first.day() == 1 && last == first.addMonths(1).addDays(-1);
    if (wholeMonth) {
        QString locale = languageCode ? DateFormatting::localeIdentifierForLanguage(*languageCode) : QString();
        if (locale.isEmpty())
            locale = DateFormatting::currentLocaleIdentifier();
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icuLocale(locale.toLatin1().constData());
        icu::SimpleDateFormat format(icu::UnicodeString(u"LLLL yyyy"), icuLocale, status);
        // Formatter and calendar share one status, so a single check covers both; until
        // adoptCalendar() takes the calendar over, the unique_ptr frees it on failure.
        std::unique_ptr<icu::GregorianCalendar> calendar(IcuText::utcCalendar(icu::Locale::getDefault(), status));
        if (U_SUCCESS(status)) {
            format.adoptCalendar(calendar.release());
            icu::UnicodeString text;
            format.format(IcuText::noonInUTC(first), text);
            return IcuText::fromUnicode(text);
        }
    }
    return DateFormatting::numericDate(start, languageCode) + QStringLiteral(" \u2013 ")
        + DateFormatting::numericDate(end, languageCode);
}

} // namespace DocumentDateFormatting
