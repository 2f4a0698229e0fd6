// One data row of an imported file as the preview shows it and the commit reads it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Field key to the mapped cell's text (trimmed, export escaping undone); an empty cell is present.
using ImportValues = QHash<QString, QString>;

struct ImportRow
{
    // The row's line for messages: the header is line 1, the first data row line 2.
    int sourceLine = 0;
    ImportValues values;
    // A row with errors is never written.
    QStringList errors;
    QStringList warnings;
    // "Bereits vorhanden" or "Doppelt in Datei (Zeile n)".
    std::optional<QString> duplicateInfo;
    bool include = true;
    // The keys by which the row finds a stored record or an earlier row, as the import kind gives them.
    QStringList keys;
    // The values `errors`, `warnings` and `keys` were found for. An edit of `values` leaves it
    // behind (the two no longer share their data), so a row still sharing them needs no new check.
    ImportValues checkedValues;

    bool isChecked() const { return !values.isEmpty() && values.isSharedWith(checkedValues); }

    bool operator==(const ImportRow&) const = default;
};
