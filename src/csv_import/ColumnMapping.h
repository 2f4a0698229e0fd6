// Which file column feeds which import field: matched from the header names, changed by hand.
#pragma once

#include "csv_import/ImportFieldSpec.h"
#include "csv_import/ImportRow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ColumnMapping
{
    // Field key to column index (from 0). No column serves two fields.
    QHash<QString, int> fieldToColumn;

    bool operator==(const ColumnMapping&) const = default;

    // Field by field in list order, the leftmost free column whose normalised header is an alias.
    static ColumnMapping autoMatch(const QStringList& headers, const QList<ImportFieldSpec>& fields);
    // Without U+FEFF, trimmed, lower case, without ".", "-", "_", "/" and blanks.
    static QString normalizedHeader(const QString& header);
    // The row's values of the mapped fields whose column lies inside the row.
    ImportValues values(const QStringList& row, const QList<ImportFieldSpec>& fields) const;
    // None removes the field's column; a column is first taken from any other field.
    void setColumn(std::optional<int> column, const QString& key);
    std::optional<int> column(const QString& key) const;

    // Undoes the apostrophe the system's exports put before "=", "+", "-", "@" and TAB.
    static QString unescaped(const QString& trimmedCell);
};
