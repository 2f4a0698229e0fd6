// The status of an invoice or quote document, read from its stored raw text.
#pragma once

#include "store/Result.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class DocumentStatus
{
public:
    enum Value : quint8 { draft, sent, paid, overdue, cancelled };

    constexpr DocumentStatus(Value value = draft)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<DocumentStatus>& allCases();
    // "draft", "sent", "paid", "overdue", "cancelled", compared exactly; any other text is no status.
    static std::optional<DocumentStatus> fromRawValue(QStringView text);
    // A stored `statusRaw`: missing or unknown reads as draft.
    static DocumentStatus fromStored(QStringView text);
    // The raw value is a storage and backup format: it never changes.
    QString rawValue() const;
    QString id() const { return rawValue(); }

    // "Entwurf", "Versendet", … in the interface language.
    QString displayName() const;

    // Sent, paid, overdue or cancelled: the document has left the house.
    bool isIssued() const { return m_value != draft; }

    // Encoded as a single string holding the raw value.
    QJsonValue toJson() const { return rawValue(); }
    // Any other value than one of the raw texts is corrupted data.
    static Result<DocumentStatus> fromJson(const QJsonValue& value);

private:
    Value m_value;
};
