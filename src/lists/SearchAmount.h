// A search text read as a money amount: in German, Swiss and English notation, with or without a
// currency sign, it may stand for exact cents or for whole currency units.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct SearchAmount
{
    struct Reading
    {
        enum class Kind { units, cents };
        Kind kind;
        qint64 value;
        bool operator==(const Reading &) const = default;
    };

    // Never empty; a cents reading before a units reading.
    QList<Reading> readings;

    // None when the text is no amount: a second separator in a row, a letter, more than 12 digits,
    // or groups that are not thousands.
    static std::optional<SearchAmount> parse(const QString &text);
    // The absolute amount in whole cents: a credit note is found by its positive total. Units match
    // every amount of that whole number (1234 matches 1234.00 to 1234.99).
    bool matches(double amount) const;

    bool operator==(const SearchAmount &) const = default;
};
