// Small text helpers of the document builders: whole days between two dates and the joining of
// optional paragraphs into one text, numeric dates in the document language.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/Date.h"

#include <QList>
#include <QString>

#include <optional>

namespace PDFTextHelpers {

// The whole calendar days from the first date's day to the second's (negative when the second lies
// earlier), in the current time zone; none when a date has no calendar day.
std::optional<int> wholeDays(const Date& from, const Date& to);
// The present texts trimmed, empty ones dropped, joined with an empty line between them; none
// when nothing is left.
std::optional<QString> joinedParagraphs(const QList<std::optional<QString>>& texts);
// A date in the numeric form of the document's language ("05.03.2025"); the interface's without one.
QString numericDate(const Date& date, std::optional<DocumentLanguage> language);

} // namespace PDFTextHelpers
