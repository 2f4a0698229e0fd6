// A search text parsed once per keystroke: the trimmed text, its reading as an amount, its words.
#pragma once

#include "lists/SearchAmount.h"

#include <QString>
#include <QStringList>

#include <optional>

struct DocumentSearchQuery
{
    QString text;
    std::optional<SearchAmount> amount;
    // The whole text as one word when it reads as an amount; otherwise split at white space.
    QStringList words;
    // The words case-folded once, and with several words each one's reading as an amount.
    QStringList foldedWords;
    QList<std::optional<SearchAmount>> wordAmounts;

    // None for a text of white space only.
    static std::optional<DocumentSearchQuery> parse(const QString &searchText);
};
