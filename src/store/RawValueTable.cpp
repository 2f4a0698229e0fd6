// The error of a stored raw text that names no case.
#include "store/RawValueTable.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace RawValues {

Error corrupted(const QString& typeName, const QJsonValue& value)
{
    const QString text = value.isString()
        ? value.toString()
        : QString::fromUtf8(QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact));
    return Error(QString::fromLatin1(errorDomain), dataCorrupted,
        QStringLiteral("Ungültiger Wert für %1: %2").arg(typeName, text));
}

} // namespace RawValues
