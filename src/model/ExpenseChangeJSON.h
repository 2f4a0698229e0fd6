// The JSON text by which the change history of expenses stores a group of values: the snapshot of an
// original and the snapshot of a locked expense.
#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace ExpenseChangeJSON {

// One JSON object of the texts, keys sorted, slashes not escaped, as UTF-8 text.
std::optional<QString> text(const QMap<QString, QString>& values);

} // namespace ExpenseChangeJSON
