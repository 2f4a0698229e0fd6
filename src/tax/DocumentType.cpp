// The kinds of invoice-family documents.
#include "tax/DocumentType.h"

// Converts document types to and from their stored texts and separates ordinary invoices from the
// rest. The texts stand only in rawValue; fromRawValue compares against them by walking through
// allCases, so a type left out of that list could be written but not read back. The comparison is
// exact, including case.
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
    // Reached only if the value is none of the enumerators, since each case above returns.
    return QStringLiteral("standard");
}

bool DocumentType::isOrdinaryInvoice() const
{
    return m_value == standard || m_value == deposit || m_value == finalInvoice;
}
