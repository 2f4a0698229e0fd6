// The findings of the DATEV export and the rate labels of their messages.
#include "datev/DatevValidationIssue.h"

#include "store/LocalizedStrings.h"

#include <cmath>
#include <optional>

namespace {

// Produces the findings of the export with their messages ready to show. The factories for
// blocking issues, warnings and counted warnings all end in issue(), which picks a pattern by key,
// fills in the arguments and sets the severity. rateLabel() works on its own and only formats a
// rate.
DatevValidationIssue issue(DatevValidationIssue::Severity severity, const QString& key, const QVariantList& arguments,
    std::optional<qint64> count = std::nullopt)
{
    DatevValidationIssue result;
    result.severity = severity;
    // The messages follow C-format rules, where "%%" writes one "%"; it is kept apart while filling.
    const QChar held(0xE000);
    QString pattern;
    if (count) {
        const QString language = LocalizedStrings::interfaceLanguage();
        pattern = LocalizedStrings::pluralForms(key, language)
                      .value(LocalizedStrings::pluralCategory(language, double(*count)));
    }
    // Reached without a count, and also when the string tables hold no plural form for the count's
    // category.
    if (pattern.isEmpty())
        pattern = LocalizedStrings::text(key);
    pattern.replace(QLatin1String("%%"), QString(held));
    result.message = LocalizedStrings::fill(pattern, arguments).replace(held, QLatin1Char('%'));
    return result;
}

} // namespace

DatevValidationIssue DatevValidationIssue::block(const QString& key, const QVariantList& arguments)
{
    return issue(Severity::block, key, arguments);
}

DatevValidationIssue DatevValidationIssue::warning(const QString& key, const QVariantList& arguments)
{
    return issue(Severity::warning, key, arguments);
}

DatevValidationIssue DatevValidationIssue::countedWarning(const QString& key, qint64 count, const QVariantList& arguments)
{
    return issue(Severity::warning, key, arguments, count);
}

QString DatevValidationIssue::rateLabel(double rate)
{
    const double percent = rate * 100;
    const double whole = std::round(percent);
    // Binary fractions miss whole percents slightly: 0.07 * 100 gives 7.000000000000001, which
    // must read "7". A rate of 0.055 is far enough from a whole number and becomes "5,5".
    if (std::abs(percent - whole) < 0.0001)
        return QString::number(qint64(whole));
    return QString::number(percent, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}
