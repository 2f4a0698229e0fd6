// Date texts of documents that go beyond one date: the text of a service period.
#pragma once

#include "store/Date.h"

#include <QString>

#include <optional>

namespace DocumentDateFormatting {

// A period that covers exactly one calendar month reads as its month and year ("März 2026");
// any other as its two numeric dates joined by " – ". The language is a document language's code
// ("de", "en", "fr", "pl", "nl"); without one, the current locale.
QString monthYear(const Date& start, const Date& end, const std::optional<QString>& languageCode);

} // namespace DocumentDateFormatting
