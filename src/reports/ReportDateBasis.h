// The two readings of the books a report can take: income when money arrives (payment basis) or at
// the invoice date (document basis).
#pragma once

#include <QList>
#include <QString>

class ReportDateBasis
{
public:
    enum Value : quint8 { payment, document };

    constexpr ReportDateBasis(Value value = payment)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static QList<ReportDateBasis> allCases() { return { payment, document }; }
    // The stored text: "document" selects the document basis, every other text the payment basis.
    static ReportDateBasis fromStored(const QString& raw);
    QString rawValue() const;
    QString title() const;
    QString explanation() const;

private:
    Value m_value;
};
