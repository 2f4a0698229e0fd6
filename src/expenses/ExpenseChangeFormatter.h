// The change history of an expense as a person reads it: newest first, fields by their names, values in
// the interface's own forms.
#pragma once

#include "store/Date.h"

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

    // Newest save first; within one save the events, then the fields by key. The converted gross reads
    // in the base currency, every other amount in the expense's own.
    static QList<Entry> entries(const Expense& expense, const QString& baseCurrency);
    static Entry entry(const ExpenseChange& row, const QString& currency, const QString& baseCurrency);
    // The field's name in the interface language; an unknown key as it is stored.
    static QString fieldLabel(const QString& fieldKey);
    // A stored value text in the form the interface shows; what cannot be read is shown as stored.
    static std::optional<QString> valueText(
        const std::optional<QString>& stored, const QString& key, const QString& currency);
    // "19 %: net / VAT; 7 %: …"; none for lines that do not decode.
    static std::optional<QString> vatLinesText(const QString& stored, const QString& currency);
    // The original by its name and size, "Beleg.pdf (2 kB)"; none for an unreadable snapshot.
    static std::optional<QString> documentText(const std::optional<QString>& snapshot);
};
