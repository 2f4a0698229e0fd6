// Where an expense came from; stored in `sourceKindRaw`.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class ExpenseSourceKind
{
public:
    enum Value : quint8 { eInvoiceXML, eInvoicePDF, pdf, image, scan, manual };

    constexpr ExpenseSourceKind(Value value = eInvoiceXML)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<ExpenseSourceKind>& allCases();
    // The raw text compared exactly; any other text, the empty one too, is no case.
    static std::optional<ExpenseSourceKind> fromRawValue(QStringView text);
    static std::optional<ExpenseSourceKind> fromJson(const QJsonValue& value);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QJsonValue toJson() const { return rawValue(); }

private:
    Value m_value;
};
