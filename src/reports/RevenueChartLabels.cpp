// Month texts of the revenue chart from ICU's best pattern for a skeleton.
#include "reports/RevenueChartLabels.h"

#include "format/IcuText.h"

#include <unicode/brkiter.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// Turns dates into month texts in one locale: a skeleton becomes a pattern, the pattern a
// formatter, and its output is title-cased. The formatter is stored only when every ICU step
// succeeded, so a failure gives empty texts rather than an error. A list of labels shares one
// formatter; a single title builds its own.
class MonthFormatter
{
public:
    MonthFormatter(const char16_t* skeleton, const QString& localeIdentifier)
        : m_locale(IcuText::gregorianLocale(localeIdentifier))
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(m_locale, status));
        if (U_FAILURE(status))
            return;
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
        if (U_FAILURE(status))
            return;
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, m_locale, status);
        if (U_FAILURE(status))
            return;
        // The format takes ownership of the calendar and the calendar that of the zone, so neither
        // is deleted here.
        format->adoptCalendar(new icu::GregorianCalendar(icu::TimeZone::createDefault(), m_locale, status));
        m_titles.reset(icu::BreakIterator::createWordInstance(m_locale, status));
        if (U_SUCCESS(status))
            m_format = std::move(format);
    }

    QString format(const Date& date) const
    {
        if (!m_format)
            return QString();
        icu::UnicodeString text;
        // ICU counts milliseconds since 1970, the date seconds, hence the factor.
        m_format->format(date.unixSeconds() * 1000.0, text);
        // Each word's first letter upper case, the rest lower case, as the locale writes them.
        text.toTitle(m_titles.get(), m_locale);
        return IcuText::fromUnicode(text);
    }

private:
    icu::Locale m_locale;
    std::unique_ptr<icu::SimpleDateFormat> m_format;
    std::unique_ptr<icu::BreakIterator> m_titles;
};

} // namespace

namespace RevenueChartLabels {

QStringList monthLabels(const QList<Date>& starts, const QString& locale)
{
    QStringList labels;
    if (starts.isEmpty())
        return labels;
    // Twelve starts give MMM, thirteen MMMyy. The choice is made once for the whole list, so the
    // two forms never mix.
    const MonthFormatter formatter(starts.size() >= 13 ? u"MMMyy" : u"MMM", locale);
    labels.reserve(starts.size());
    for (const Date& start : starts)
        labels.append(formatter.format(start));
    return labels;
}

QString monthTitle(const Date& start, const QString& locale)
{
    return MonthFormatter(u"MMMMy", locale).format(start);
}

} // namespace RevenueChartLabels
