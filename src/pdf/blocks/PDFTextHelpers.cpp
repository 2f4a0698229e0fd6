// Small text helpers of the document builders.
#include "pdf/blocks/PDFTextHelpers.h"

#include "format/DateFormatting.h"

#include <QStringList>

namespace PDFTextHelpers {

// Provides stateless helpers that turn dates and optional texts into values ready for printing,
// with an empty optional for "nothing to print".
std::optional<int> wholeDays(const Date& from, const Date& to)
{
    // Reducing both to days first makes the time of day irrelevant: 23:00 to 01:00 the next
    // morning counts as 1.
    const QDate first = from.localDay();
    const QDate second = to.localDay();
    if (!first.isValid() || !second.isValid())
        return std::nullopt;
    return int(first.daysTo(second));
}

std::optional<QString> joinedParagraphs(const QList<std::optional<QString>>& texts)
{
    QStringList kept;
    for (const std::optional<QString>& text : texts) {
        if (!text)
            continue;
        // Trimming comes before the test, so a text of blanks is dropped too.
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QStringLiteral("\n\n"));
}

QString numericDate(const Date& date, std::optional<DocumentLanguage> language)
{
    return DateFormatting::numericDate(date, language ? std::optional(language->rawValue()) : std::nullopt);
}

} // namespace PDFTextHelpers
