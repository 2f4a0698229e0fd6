// The shared date texts and day normalisations of the whole application.
#include "format/DateFormatting.h"

#include <QDateTime>
#include <QHash>

#include "format/IcuText.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// Derives day texts and normalised moments from a stored `Date`. Most functions first reduce it to
// a calendar day in local time, then either compose a new moment from that day or write it as
// text. The numeric texts go through a `NumericDateStyle` for some locale, the medium one through
// ICU, with the numeric text as its fallback.
QDate localDay(const Date& date)
{
    return date.toLocalDateTime().date();
}

} // namespace

namespace DateFormatting {

QString currentLocaleIdentifier()
{
    return QString::fromUtf8(icu::Locale::getDefault().getName());
}

QString compactDate(const Date& date)
{
    const QDate day = localDay(date);
    return QStringLiteral("%1%2%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

Date normalizedDay(const Date& date)
{
    const QDate day = localDay(date);
    const QDateTime first(QDate(day.year(), day.month(), 1), QTime(0, 0), Qt::LocalTime);
    // An invalid day makes an invalid first moment, so the date comes back untouched.
    return first.isValid() ? Date::fromDateTime(first) : date;
}

Date noon(const Date& date)
{
    const QDateTime composed(localDay(date), QTime(12, 0), Qt::LocalTime);
    return composed.isValid() ? Date::fromDateTime(composed) : date;
}

Date noon(const Date& date, const QTimeZone& timeZone)
{
    if (!timeZone.isValid())
        return date;
    // The day is taken in the given zone, not the local one: 23:30 UTC on 31 January is already 1
    // February in Berlin, so the result there is noon on 1 February.
    const QDate day = date.toDateTime().toTimeZone(timeZone).date();
    const QDateTime composed(day, QTime(12, 0), timeZone);
    return composed.isValid() ? Date::fromDateTime(composed) : date;
}

NumericDateStyle numericDateStyle(const QString& localeIdentifier)
{
    return NumericDateStyle(localeIdentifier);
}

const NumericDateStyle& germanDateStyle()
{
    // Built on first use and shared by later calls, `recentDocumentDateStyle` included.
    static const NumericDateStyle style(QStringLiteral("de_DE"));
    return style;
}

QString germanDate(const Date& date)
{
    return germanDateStyle().format(date);
}

QString localDate(const Date& date)
{
    // The locale is read anew on each call, so no style is kept here.
    return numericDateStyle(currentLocaleIdentifier()).format(date);
}

const NumericDateStyle& recentDocumentDateStyle()
{
    return germanDateStyle();
}

QString mediumDate(const Date& date)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
    if (!formatter)
        return numericDate(date, std::nullopt);
    const QDate day = date.toLocalDateTime().date();
    if (!day.isValid())
        return {};
    // The formatter takes ownership of the calendar. Calendar and moment are both meant in UTC, so
    // that the local day found above is the one printed; changing only one of them could shift it.
    formatter->adoptCalendar(IcuText::utcCalendar(locale, status));
    if (U_FAILURE(status))
        return numericDate(date, std::nullopt);
    icu::UnicodeString text;
    formatter->format(IcuText::noonInUTC(day), text);
    return IcuText::fromUnicode(text);
}

QString localeIdentifierForLanguage(const QString& languageCode)
{
    static const QHash<QString, QString> locales = {
        { QStringLiteral("de"), QStringLiteral("de_DE") },
        { QStringLiteral("en"), QStringLiteral("en_GB") },
        { QStringLiteral("fr"), QStringLiteral("fr_FR") },
        { QStringLiteral("pl"), QStringLiteral("pl_PL") },
        { QStringLiteral("nl"), QStringLiteral("nl_NL") },
    };
    // An unknown code gives an empty text, which `numericDate` takes as the sign to use the
    // current locale.
    return locales.value(languageCode);
}

QString numericDate(const Date& date, const std::optional<QString>& languageCode)
{
    QString locale = languageCode ? localeIdentifierForLanguage(*languageCode) : QString();
    if (locale.isEmpty())
        locale = currentLocaleIdentifier();
    return numericDateStyle(locale).format(date);
}

} // namespace DateFormatting
