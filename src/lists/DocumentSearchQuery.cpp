// A search text parsed once per keystroke.
#include "lists/DocumentSearchQuery.h"

// Turns a typed text into a query, or none for white space alone, keeping words, foldedWords and
// wordAmounts parallel with one entry per word.
std::optional<DocumentSearchQuery> DocumentSearchQuery::parse(const QString &searchText)
{
    const QString trimmed = searchText.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    DocumentSearchQuery query;
    query.text = trimmed;
    query.amount = SearchAmount::parse(trimmed);
    if (query.amount) {
        query.words = {trimmed};
        query.foldedWords = {trimmed.toCaseFolded()};
        // The amount is already held for the whole text, so its single word carries none.
        query.wordAmounts = {std::nullopt};
        return query;
    }
    QString word;
    for (QChar c : trimmed) {
        if (c.isSpace()) {
            // The check keeps a run of spaces from adding empty words; the exchange empties the
            // word for the next one.
            if (!word.isEmpty())
                query.words.append(std::exchange(word, QString()));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        query.words.append(word);
    for (const QString &each : std::as_const(query.words)) {
        query.foldedWords.append(each.toCaseFolded());
        // A single word is the whole text, whose reading as an amount has already failed above.
        query.wordAmounts.append(query.words.size() > 1 ? SearchAmount::parse(each) : std::nullopt);
    }
    return query;
}
