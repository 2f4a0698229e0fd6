// Shared helpers of the import kinds.
#include "csv_import/RowImporter.h"

std::optional<QString> RowImporter::value(const ImportValues& values, const QString& key)
{
    const auto found = values.constFind(key);
    if (found == values.cend())
        return std::nullopt;
    QString text = found.value().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
