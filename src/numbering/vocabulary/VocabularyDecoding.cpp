// Decoding of the vocabulary's enumerations.
#include "numbering/vocabulary/VocabularyDecoding.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace VocabularyDecoding {

// Builds the error for a value that names no case; a string is quoted as it is, and anything else
// is wrapped in an array for printing, so 5 appears as [5].
Error corrupted(const QString& typeName, const QJsonValue& value)
{
    const QString text = value.isString()
        ? value.toString()
        : QString::fromUtf8(QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact));
    return Error(QString::fromLatin1(errorDomain), dataCorrupted,
        QStringLiteral("Ungültiger Wert für %1: %2").arg(typeName, text));
}

} // namespace VocabularyDecoding
