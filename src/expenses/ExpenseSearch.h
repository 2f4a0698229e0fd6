// A search text of the expense list read once per keystroke, and the texts of an expense it is looked
// for in.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Expense;

struct ExpenseSearch
{
    // Case-folded as the document lists fold: accents count, so "Muller" does not find "Müller".
    QString folded;
    // Only a text with a digit in it is also looked for in the gross amount.
    bool hasNumber = false;

    // Blanks and tabs around the text do not count (line breaks do); none when nothing is left.
    static std::optional<ExpenseSearch> parse(const QString& searchText);

    // Supplier name (trimmed), seller, both numbers, notes, category name and payment reference, as far
    // as present; all but the supplier's name as stored.
    static QStringList fields(const Expense& expense);
    // The fields folded and joined by a unit separator, which no typed word contains.
    static QString foldedFields(const Expense& expense);
    // The stored gross as plain German decimal text ("1.234,50"): not signed, not converted.
    static QString grossText(const Expense& expense);

    bool matches(const QString& foldedFields, const QString& grossText) const;
};
