// The kinds of invoice-family documents.
#include "numbering/vocabulary/DocumentType.h"

#include "numbering/vocabulary/VocabularyDecoding.h"

#include "store/LocalizedStrings.h"

const QList<DocumentType>& DocumentType::allCases()
{
    static const QList<DocumentType> cases = { standard, cancellation, creditNote, deposit, finalInvoice, correction };
    return cases;
}

std::optional<DocumentType> DocumentType::fromRawValue(QStringView text)
{
    for (DocumentType type : allCases()) {
        if (text == type.rawValue())
            return type;
    }
    return std::nullopt;
}

DocumentType DocumentType::fromStored(const std::optional<QString>& text)
{
    return text ? fromRawValue(*text).value_or(DocumentType(standard)) : DocumentType(standard);
}

QString DocumentType::rawValue() const
{
    switch (m_value) {
    case standard:
        return QStringLiteral("standard");
    case cancellation:
        return QStringLiteral("cancellation");
    case creditNote:
        return QStringLiteral("creditNote");
    case deposit:
        return QStringLiteral("deposit");
    case finalInvoice:
        return QStringLiteral("finalInvoice");
    case correction:
        return QStringLiteral("correction");
    }
    return QStringLiteral("standard");
}

QString DocumentType::displayName() const
{
    switch (m_value) {
    case standard:
        return LocalizedStrings::text(QStringLiteral("Rechnung"));
    case cancellation:
        return LocalizedStrings::text(QStringLiteral("Stornorechnung"));
    case creditNote:
        return LocalizedStrings::text(QStringLiteral("Gutschrift"));
    case deposit:
        return LocalizedStrings::text(QStringLiteral("Abschlagsrechnung"));
    case finalInvoice:
        return LocalizedStrings::text(QStringLiteral("Schlussrechnung"));
    case correction:
        return LocalizedStrings::text(QStringLiteral("Rechnungsberichtigung"));
    }
    return QString();
}

QString DocumentType::shortName() const
{
    switch (m_value) {
    case standard:
        return QString();
    case cancellation:
        return LocalizedStrings::text(QStringLiteral("Storno"));
    case creditNote:
        return LocalizedStrings::text(QStringLiteral("Gutschrift"));
    case deposit:
        return LocalizedStrings::text(QStringLiteral("Abschlag"));
    case finalInvoice:
        return LocalizedStrings::text(QStringLiteral("Schlussrechnung"));
    case correction:
        return LocalizedStrings::text(QStringLiteral("Berichtigung"));
    }
    return QString();
}

bool DocumentType::isOrdinaryInvoice() const
{
    return m_value == standard || m_value == deposit || m_value == finalInvoice;
}

Result<DocumentType> DocumentType::fromJson(const QJsonValue& value)
{
    return VocabularyDecoding::decode<DocumentType>(value, QStringLiteral("DocumentType"));
}
