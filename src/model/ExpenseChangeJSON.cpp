// The JSON text of the change history of expenses.
#include "model/ExpenseChangeJSON.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ExpenseChangeJSON {

std::optional<QString> text(const QMap<QString, QString>& values)
{
    // A JSON object keeps its keys sorted and writes a slash as it is.
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace ExpenseChangeJSON
