// The status of an invoice-family document.
#include "einvoice/amounts/DocumentStatus.h"

// Converts a document status to and from its stored text. Reading walks allCases() and compares
// with rawValue(), so a new status must be added to both to be readable; fromStored() puts draft
// in place of text that matches none.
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
    // Reached only when m_value holds a number outside the enum.
    return QStringLiteral("draft");
}
