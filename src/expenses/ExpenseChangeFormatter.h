// The change history of an expense as a person reads it: newest first, fields by their names, values in
// the interface's own forms.
#pragma once

#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class Expense;
class ExpenseChange;

class ExpenseChangeFormatter
{
public:
    ExpenseChangeFormatter() = delete;

    struct Entry
    {
        QUuid id;
        Date date;
        QString title;
        std::optional<QString> before;
        std::optional<QString> after;
        // The lock and an original added or removed, as opposed to a changed field.
        bool isEvent = false;

        bool operator==(const Entry&) const = default;
    };

    static const QSet<QString>& dateKeys();
    static const QSet<QString>& amountKeys();

    // Newest save first; within one save the events, then the fields by key. `country` is that of the
    // expense's company: the converted gross reads in its base currency, every other amount in the
    // expense's own, and rates as that company writes them.
    static QList<Entry> entries(const Expense& expense, CompanyCountry country);
    static Entry entry(const ExpenseChange& row, const QString& currency, CompanyCountry country);
    // The field's name in the interface language; an unknown key as it is stored.
    static QString fieldLabel(const QString& fieldKey);
    // A stored value text in the form the interface shows; what cannot be read is shown as stored.
    static std::optional<QString> valueText(
        const std::optional<QString>& stored, const QString& key, const QString& currency, CompanyCountry country);
    // "19 %: net / VAT; 7 %: …"; none for lines that do not decode.
    static std::optional<QString> vatLinesText(const QString& stored, const QString& currency, CompanyCountry country);
    // The original by its name and size, "Beleg.pdf (2 kB)"; none for an unreadable snapshot.
    static std::optional<QString> documentText(const std::optional<QString>& snapshot);
};
