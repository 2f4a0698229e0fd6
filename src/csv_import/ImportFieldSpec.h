// One field an import kind offers: its value key, its shown title and the header names it takes.
#pragma once

#include <QString>
#include <QStringList>

struct ImportFieldSpec
{
    // The key of the value in a row; the attribute it feeds where one is named so.
    QString key;
    // Already localised.
    QString title;
    // A required field needs a column before the preview can be built.
    bool required = false;
    // Normalised header names (see ColumnMapping::normalizedHeader) that map to the field.
    QStringList aliases;

    bool operator==(const ImportFieldSpec&) const = default;
};
