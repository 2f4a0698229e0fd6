// The status of an invoice-family document, read from its stored raw text.
#pragma once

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
    QString rawValue() const;

    // Sent, paid, overdue or cancelled: the document has left the house.
    bool isIssued() const { return m_value != draft; }

private:
    Value m_value;
};
