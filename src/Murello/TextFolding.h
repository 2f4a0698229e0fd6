// The text operations every analysis matches with: folding, keyword repair, edit distance and the median.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace Murello {

// Lower case without diacritics and full-width forms, "ß" as "ss", dashes, quotes and odd spaces unified.
QString fold(const QString &text);
// One code point to its plain stand-in (dashes to "-", typographic quotes to ASCII ones, no-break spaces
// to a space); any other stays as it is.
char32_t normalizedCharacter(char32_t character);
// Repairs a folded label word that is one or two edits from a known keyword; anything else unchanged.
QString correctKeyword(const QString &foldedWord);
// Where a folded word holds four letters that recognition often reads for "mwst" ("must", "hust", "mvst"):
// one edit away, or two when they end in "st"; none for "mwst" itself and anything else. Only a tax table
// makes them the tax word: "must" is common English.
std::optional<qsizetype> misreadTaxWord(const QString &foldedWord);
// Levenshtein distance over the given characters (grapheme clusters for the callers here).
int editDistance(const QStringList &first, const QStringList &second);
// At least one letter of any script.
bool hasLetter(const QString &text);
// At least one decimal digit of any script.
bool hasDigit(const QString &text);
// The text without the leading and trailing characters for which drop holds.
template <typename Drop> QString trimmedWhere(const QString &text, Drop drop)
{
    qsizetype start = 0, end = text.size();
    while (start < end && drop(text.at(start)))
        ++start;
    while (end > start && drop(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}
// The element at count/2 of the sorted values (the upper middle for an even count); 0 for none.
double median(QList<double> values);

// The folded keywords that keyword repair knows, in their fixed order, and as a set.
const QStringList &keywordVocabulary();
const QSet<QString> &keywordVocabularySet();

// The text cut into user-perceived characters (extended grapheme clusters).
QStringList graphemes(const QString &text);

} // namespace Murello
