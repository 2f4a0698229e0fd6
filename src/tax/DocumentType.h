// The kinds of invoice-family documents, as far as the tax rules tell them apart.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class DocumentType
{
public:
    enum Value : quint8 { standard, cancellation, creditNote, deposit, finalInvoice, correction };

    constexpr DocumentType(Value value = standard)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<DocumentType>& allCases();
    static std::optional<DocumentType> fromRawValue(QStringView text);
    // A stored `documentTypeRaw`: absent or unreadable counts as a standard invoice.
    static DocumentType fromStored(const std::optional<QString>& text);
    QString rawValue() const;

    // Standard, deposit and final invoices.
    bool isOrdinaryInvoice() const;
    // Cancellations, credit notes and corrections, which point at an original invoice.
    bool referencesOriginalInvoice() const { return !isOrdinaryInvoice(); }

private:
    Value m_value;
};
