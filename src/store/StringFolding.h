// Case and diacritic folding for searches, and locale-aware text order for sorting.
#pragma once

#include "store/FetchRequest.h"
#include "store/Predicate.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace StringFolding {

// The text as compared under the given options: case folded fully ("Straße" and "STRASSE" match),
// diacritics removed ("é" → "e", "ł" → "l", "ø" → "o").
QString fold(QStringView text, Predicate::Options options);

// Negative, zero or positive like strcmp, in the order of the comparison kind for the current locale.
int compare(QStringView a, QStringView b, SortDescriptor::Comparison comparison);

// Bytes whose plain byte order is the order of compare() for the comparison kind: for sorting many
// texts, each text's key is made once. Binary comparison, or no collator, gives none.
std::optional<QByteArray> sortKey(QStringView text, SortDescriptor::Comparison comparison);

// Compares by Unicode code points, the order SQLite uses for texts.
int compareCodePoints(QStringView a, QStringView b);

} // namespace StringFolding
