// A search text parsed once per keystroke.
#include "lists/DocumentSearchQuery.h"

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
        return query;
    }
    QString word;
    for (QChar c : trimmed) {
        if (c.isSpace()) {
            if (!word.isEmpty())
                query.words.append(std::exchange(word, QString()));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        query.words.append(word);
    return query;
}
