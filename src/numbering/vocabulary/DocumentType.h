// The kinds of invoice-family documents, with their stored raw texts and their names.
#pragma once

#include "store/Result.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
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
    // Exact and case-sensitive; any other text, the empty one included, is no type.
    static std::optional<DocumentType> fromRawValue(QStringView text);
    // The first case, in the table's order, whose raw value the test accepts.
    static std::optional<DocumentType> firstMatching(const std::function<bool(QStringView)>& isRawValue);
    // A stored `documentTypeRaw`: absent or unreadable counts as a standard invoice.
    static DocumentType fromStored(const std::optional<QString>& text);
    // The raw value is a storage and backup format: it never changes.
    QString rawValue() const;
    QString id() const { return rawValue(); }

    // "Rechnung", "Stornorechnung", … in the interface language.
    QString displayName() const;
    // "Storno", "Abschlag", …; the empty text for a standard invoice.
    QString shortName() const;

    // Standard, deposit and final invoices.
    bool isOrdinaryInvoice() const;
    // Cancellations, credit notes and corrections, which point at an original invoice.
    bool referencesOriginalInvoice() const { return !isOrdinaryInvoice(); }
    // An absent type counts as an ordinary invoice.
    static bool isOrdinaryInvoice(std::optional<DocumentType> type) { return !type || type->isOrdinaryInvoice(); }
    static bool referencesOriginalInvoice(std::optional<DocumentType> type)
    {
        return type && type->referencesOriginalInvoice();
    }

    // Encoded as a single string holding the raw value.
    QJsonValue toJson() const { return rawValue(); }
    // Any other value than one of the raw texts is corrupted data.
    static Result<DocumentType> fromJson(const QJsonValue& value);

private:
    Value m_value;
};
