// A payment row is a payment or a settlement: a settlement closes part of the amount due without
// money of that amount (Skonto, fees, a write-off, a deposit settled by its final invoice).
#pragma once

#include <QString>
#include <QStringView>

class InvoicePaymentKind
{
public:
    enum Value : quint8 { payment, settlement };

    constexpr InvoicePaymentKind(Value value = payment)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // Only "settlement" is a settlement; any other text, or none, is a payment.
    static InvoicePaymentKind fromStored(QStringView kindRaw)
    {
        return kindRaw == QLatin1String("settlement") ? settlement : payment;
    }
    QString rawValue() const
    {
        return m_value == settlement ? QStringLiteral("settlement") : QStringLiteral("payment");
    }

private:
    Value m_value;
};
