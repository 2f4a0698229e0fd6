// A numeric date format of one locale, in the Gregorian calendar of the current time zone.
#include "format/NumericDateStyle.h"

#include "format/IcuText.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <limits>
#include <memory>

namespace {

using IcuText::fromUnicode;
using IcuText::gregorianLocale;
using IcuText::toUnicode;

QString bestNumericPattern(const QString& localeIdentifier)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(gregorianLocale(localeIdentifier), status));
    if (U_FAILURE(status) || !generator)
        return QStringLiteral("dd.MM.y");
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"ddMMy"), status);
    return U_FAILURE(status) ? QStringLiteral("dd.MM.y") : fromUnicode(pattern);
}

// Formatters are expensive to build and lists write many dates, so each thread keeps one per locale;
// the locale data behind them never changes while the process runs.
icu::SimpleDateFormat* formatterFor(const QString& localeIdentifier)
{
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formatters;
    auto it = formatters.constFind(localeIdentifier);
    if (it != formatters.cend())
        return it->get();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_shared<icu::SimpleDateFormat>(
        toUnicode(bestNumericPattern(localeIdentifier)), gregorianLocale(localeIdentifier), status);
    if (U_FAILURE(status))
        return nullptr;
    // The calendar fields are taken in the local time zone beforehand and handed over as a UTC day,
    // so the formatter works in UTC with a purely Gregorian calendar, like the day arithmetic of Qt.
    auto* calendar = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), icu::Locale::getDefault(), status);
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    formatter->adoptCalendar(calendar);
    formatters.insert(localeIdentifier, formatter);
    return formatter.get();
}

} // namespace

NumericDateStyle::NumericDateStyle(QString localeIdentifier)
    : m_localeIdentifier(std::move(localeIdentifier))
{ }

QString NumericDateStyle::pattern() const
{
    return bestNumericPattern(m_localeIdentifier);
}

QString NumericDateStyle::format(const Date& date) const
{
    const QDate day = date.toLocalDateTime().date();
    if (!day.isValid())
        return {};
    icu::SimpleDateFormat* formatter = formatterFor(m_localeIdentifier);
    if (!formatter)
        return {};
    const UDate instant = double(QDate(1970, 1, 1).daysTo(day)) * 86400000.0 + 12 * 3600000.0;
    icu::UnicodeString text;
    formatter->format(instant, text);
    return fromUnicode(text);
}
