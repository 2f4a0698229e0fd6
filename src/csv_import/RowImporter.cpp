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

qint64 RowImporter::highestNumber(const QStringList& numbers, const QString& prefix)
{
    qint64 highest = 0;
    for (const QString& number : numbers) {
        if (!number.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(number).mid(prefix.size());
        // Longer runs of digits leave the range of a whole number and are not read as one.
        if (rest.isEmpty() || rest.size() > 18)
            continue;
        bool digitsOnly = true;
        for (const QChar c : rest)
            digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
        if (digitsOnly)
            highest = std::max(highest, rest.toLongLong());
    }
    return highest;
}
