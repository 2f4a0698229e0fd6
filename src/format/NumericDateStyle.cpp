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
using IcuText::noonInUTC;
using IcuText::toUnicode;
using IcuText::utcCalendar;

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
    formatter->adoptCalendar(utcCalendar(icu::Locale::getDefault(), status));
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
    icu::UnicodeString text;
    formatter->format(noonInUTC(day), text);
    return fromUnicode(text);
}
