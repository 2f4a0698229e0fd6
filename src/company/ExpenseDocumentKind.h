// What kind of document an expense is; stored in `documentKindRaw`.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class ExpenseDocumentKind
{
public:
    enum Value : quint8 { invoice, creditNote, receipt, ownReceipt };

    constexpr ExpenseDocumentKind(Value value = invoice)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<ExpenseDocumentKind>& allCases();
    // The raw text compared exactly; any other text, the empty one too, is no case.
    static std::optional<ExpenseDocumentKind> fromRawValue(QStringView text);
    static std::optional<ExpenseDocumentKind> fromJson(const QJsonValue& value);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QJsonValue toJson() const { return rawValue(); }
    // The name shown to the user, in the interface language.
    QString localizedName() const;
    // The short name: its own for a receipt, the full name for every other kind.
    QString shortName() const;
    // Receipts and own receipts, not invoices and credit notes.
    bool isReceipt() const { return m_value == receipt || m_value == ownReceipt; }

private:
    Value m_value;
};
