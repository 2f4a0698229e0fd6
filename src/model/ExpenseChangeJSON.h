// The JSON text by which the change history of expenses stores a group of values: the snapshot of an
// original and the snapshot of a locked expense.
#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace ExpenseChangeJSON {

// One JSON object of the texts as `jq -S -c` writes it: keys sorted by code point, slashes not escaped.
std::optional<QString> text(const QMap<QString, QString>& values);

} // namespace ExpenseChangeJSON
