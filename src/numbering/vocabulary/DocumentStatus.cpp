// The status of an invoice or quote document.
#include "numbering/vocabulary/DocumentStatus.h"

#include "numbering/vocabulary/VocabularyDecoding.h"

#include "store/LocalizedStrings.h"

const QList<DocumentStatus>& DocumentStatus::allCases()
{
    static const QList<DocumentStatus> cases = { draft, sent, paid, overdue, cancelled };
    return cases;
}

std::optional<DocumentStatus> DocumentStatus::fromRawValue(QStringView text)
{
    for (DocumentStatus status : allCases()) {
        if (text == status.rawValue())
            return status;
    }
    return std::nullopt;
}

DocumentStatus DocumentStatus::fromStored(QStringView text)
{
    return fromRawValue(text).value_or(DocumentStatus(draft));
}

QString DocumentStatus::rawValue() const
{
    switch (m_value) {
    case draft:
        return QStringLiteral("draft");
    case sent:
        return QStringLiteral("sent");
    case paid:
        return QStringLiteral("paid");
    case overdue:
        return QStringLiteral("overdue");
    case cancelled:
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("draft");
}

QString DocumentStatus::displayName() const
{
    switch (m_value) {
    case draft:
        return LocalizedStrings::text(QStringLiteral("Entwurf"));
    case sent:
        return LocalizedStrings::text(QStringLiteral("Versendet"));
    case paid:
        return LocalizedStrings::text(QStringLiteral("Bezahlt"));
    case overdue:
        return LocalizedStrings::text(QStringLiteral("Überfällig"));
    case cancelled:
        return LocalizedStrings::text(QStringLiteral("Storniert"));
    }
    return QString();
}

Result<DocumentStatus> DocumentStatus::fromJson(const QJsonValue& value)
{
    return VocabularyDecoding::decode<DocumentStatus>(value, QStringLiteral("DocumentStatus"));
}
