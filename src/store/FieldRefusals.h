// What keeps a form from being saved: the fields still empty, and the fields that hold a value that
// is there but wrong, each with why. The two are named apart: "Pflichtfelder fehlen" for the first,
// "Eingabe prüfen" with the reason for the second.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct FieldRefusals
{
    struct Wrong
    {
        // A label or string-table key, as the missing fields are named.
        QString field;
        // Why the value is refused: "Bitte eine ganze Zahl von 0 bis 365 eingeben".
        QString reason;
        bool operator==(const Wrong&) const = default;
    };

    // Labels or string-table keys, in the order the form names them.
    QStringList missing;
    QList<Wrong> wrong;

    bool isEmpty() const { return missing.isEmpty() && wrong.isEmpty(); }
    // Every field named, the empty ones first: what a save waits for.
    QStringList fields() const;
    bool operator==(const FieldRefusals&) const = default;
};
