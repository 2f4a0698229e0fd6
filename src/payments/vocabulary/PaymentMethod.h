// How a payment was made.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class PaymentMethod
{
public:
    enum Value : quint8 { bankTransfer, cash, paypal, creditCard, other };

    constexpr PaymentMethod(Value value = bankTransfer)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<PaymentMethod>& allCases();
    // "bankTransfer", "cash", "paypal", "creditCard", "other"; any other text is no method.
    static std::optional<PaymentMethod> fromRawValue(QStringView text);
    static std::optional<PaymentMethod> fromStored(const std::optional<QString>& text);
    QString rawValue() const;
    // "Überweisung", "Bar", "PayPal", "Kreditkarte", "Sonstige" in the interface language; "PayPal"
    // is a name and stays as it is.
    QString displayName() const;

private:
    Value m_value;
};
